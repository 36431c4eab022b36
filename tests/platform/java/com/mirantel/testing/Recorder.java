package com.mirantel.testing;

import java.util.ArrayList;
import java.util.List;

/** Remembers the calls the stand-in Java classes receive, so the native test can read them back. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    private Recorder() {}

    public static synchronized void record(String call) { calls.add(call); }

    /** Every call since the last take, one a line, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // Round trips for the argument and result types of the seam.
    public static String echo(String s) { return s; }
    public static boolean isNull(String s) { return s == null; }
    public static int length(String s) { return s.length(); }
    public static int add(int a, int b) { return a + b; }
    public static long twice(long v) { return v * 2; }
    public static double half(double v) { return v / 2; }
    public static boolean not(boolean b) { return !b; }
    public static String fail() { throw new IllegalStateException("broken on purpose"); }
}
