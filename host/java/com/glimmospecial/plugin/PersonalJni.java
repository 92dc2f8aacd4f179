// The Java end of the native bridge: loading the library and handing the host's answers to it.
package com.glimmospecial.plugin;

public final class PersonalJni {
    static {
        System.loadLibrary("glimmospecial");
    }

    private PersonalJni() {}

    /**
     * Passes an answer to the library's listener. Must be called on the library's main thread.
     *
     * @param sender who answers (not used by the library)
     * @param code the answer code: 10000 the star game may be shown, 12000 the points total, 13000 points to credit
     * @param value the answer's text, decimal for the points codes; null reads as empty
     */
    public static native void nativeOnPersonalJniCall(String sender, int code, String value);
}
