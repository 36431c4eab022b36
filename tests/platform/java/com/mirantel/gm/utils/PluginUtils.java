package com.mirantel.gm.utils;

import com.mirantel.testing.Recorder;

/** Stands in for the app's device-services class: fixed answers, every action recorded. */
public final class PluginUtils {
    private PluginUtils() {}

    public static String getModel() { return "Pixel-Test"; }
    public static String getVersionName() { return "2.3.4"; }
    public static String getIMSI() { return "460001234567890"; }
    public static String getIMEI() { return "359881030314356"; }
    public static String getLocalMacAddress() { return "02:00:00:00:00:00"; }
    public static String getBaseband() { return "M8994F-2.6.36"; }
    public static String getPhoneNumber() { return null; }
    public static void copyText(String text) { Recorder.record("PluginUtils.copyText " + text); }
    public static void callPhone(String number) { Recorder.record("PluginUtils.callPhone " + number); }
    public static void inputDialog(int max) { Recorder.record("PluginUtils.inputDialog " + max); }
    public static long ElapsedRealTime() { return 123456789012L; }
    public static boolean isAppInstalled(String name) { return "com.installed".equals(name); }
    public static String getSign() { return "0f1e2d3c4b5a69788796a5b4c3d2e1f0"; }
}
