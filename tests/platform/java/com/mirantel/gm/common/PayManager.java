package com.mirantel.gm.common;

import com.mirantel.testing.Recorder;

/** Stands in for the app's channel and store class. */
public final class PayManager {
    private PayManager() {}

    public static boolean getSettingMoreGames() { return true; }
    public static void showMoreGames() { Recorder.record("PayManager.showMoreGames"); }
    public static boolean getSettingSDKExit() { return true; }
    public static boolean onApplicationExit() { Recorder.record("PayManager.onApplicationExit"); return true; }
    public static String getUMengMainChannelID() { return "MM_3003982001"; }
    public static String getUMengChannelID() { return "Ruv_10000000"; }
    public static void log(String tag, String message) { Recorder.record("PayManager.log " + tag + "|" + message); }
    public static boolean postLog() { return true; }
    public static String GetZorChannelID() { return "572001"; }
}
