package com.mirantel.gm.umeng;

import com.mirantel.testing.Recorder;

/** Stands in for the app's analytics class: records each event with its arguments. */
public final class UMeng {
    private UMeng() {}

    public static void onEvent(String id, String label) { Recorder.record("UMeng.onEvent " + id + "|" + label); }
    public static void startLevel(String level) { Recorder.record("UMeng.startLevel " + level); }
    public static void failLevel(String level) { Recorder.record("UMeng.failLevel " + level); }
    public static void finishLevel(String level) { Recorder.record("UMeng.finishLevel " + level); }
    public static void buy(String item, int number, double price) {
        Recorder.record("UMeng.buy " + item + "|" + number + "|" + price);
    }
    public static void use(String item, int number, double price) {
        Recorder.record("UMeng.use " + item + "|" + number + "|" + price);
    }
    public static void bonus(String item, int number, double price, int trigger) {
        Recorder.record("UMeng.bonus " + item + "|" + number + "|" + price + "|" + trigger);
    }
    public static void flush() { Recorder.record("UMeng.flush"); }
    public static String getConfigParams(String key) { return "switch_gift_start".equals(key) ? " O N " : null; }
    public static void setPlayerLevel(int level) { Recorder.record("UMeng.setPlayerLevel " + level); }
}
