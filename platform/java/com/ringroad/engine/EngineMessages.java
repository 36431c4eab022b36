package com.ringroad.engine;

/**
 * The app's Java side sends messages to named objects of the game through this class, for instance the advert
 * service's "OnVideoRewarded" to the object "PlexaStub". The game registers the native method when it starts; a
 * message is queued and handled on the game's main thread, so send may be called from any Java thread.
 */
public final class EngineMessages {
    private EngineMessages() {}

    public static native void send(String objectName, String method, String text);
}
