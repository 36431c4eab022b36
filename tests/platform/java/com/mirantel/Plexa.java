package com.mirantel;

import com.mirantel.testing.Recorder;
import com.ringroad.engine.EngineMessages;

/**
 * Stands in for the app's advert service. A video is "shown" by a Java thread of its own that reports the reward
 * and the close to the game's object "PlexaStub", as the real service does from its own thread.
 */
public final class Plexa {
    private Plexa() {}

    public static void showWelcomeActivity() { Recorder.record("Plexa.showWelcomeActivity"); }
    public static boolean hasInterstitial(String page) { Recorder.record("Plexa.hasInterstitial " + page); return true; }
    public static void showInterstitial(String page) { Recorder.record("Plexa.showInterstitial " + page); }
    public static boolean hasBanner(String page) { return true; }
    public static void showBanner(String page) { Recorder.record("Plexa.showBanner " + page); }
    public static void hideBanner(String page) { Recorder.record("Plexa.hideBanner " + page); }
    public static boolean hasVideo(String page) { Recorder.record("Plexa.hasVideo " + page); return true; }
    public static String getGameUrl() { return "https://ringroad.example/rate"; }
    public static String getMoreUrl(int index) { return "https://ringroad.example/more/" + index; }
    public static void showMoreActivity() { Recorder.record("Plexa.showMoreActivity"); }
    public static void showExitActivity() { Recorder.record("Plexa.showExitActivity"); }

    public static void showVideo(String page) {
        Recorder.record("Plexa.showVideo " + page);
        Thread service = new Thread(() -> {
            EngineMessages.send("PlexaStub", "OnVideoRewarded", "reward-page");
            EngineMessages.send("PlexaStub", "OnVideoRewarded", "reward-page");
            EngineMessages.send("PlexaStub", "OnVideoHacked", "anything");
            EngineMessages.send("PlexaStub", "OnVideoClosed", "close-page");
        });
        service.setDaemon(true);
        service.start();
        try {
            service.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
