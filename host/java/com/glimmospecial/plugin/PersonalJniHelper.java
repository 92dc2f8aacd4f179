// The host's plugin for the native bridge: it receives the library's requests as hash tables of string pairs.
package com.glimmospecial.plugin;

import java.util.ArrayList;
import java.util.Hashtable;
import java.util.List;

public class PersonalJniHelper {
    /** The plugin type the native plugin layer creates the bridge for. */
    public static final int PLUGIN_TYPE = 7;

    /** Acts on a request; it may answer at once through PersonalJni.nativeOnPersonalJniCall. */
    public interface Responder {
        void onRequest(Hashtable<String, String> request);
    }

    private static final List<Hashtable<String, String>> requests = new ArrayList<>();
    private static Responder responder;

    public PersonalJniHelper() {}

    public int getPluginType() {
        return PLUGIN_TYPE;
    }

    /** Called by the library on its main thread, once per request; the key "type" names the request. */
    public void callJavaPersonalJniHelper(Hashtable<String, String> request) {
        Responder current;
        synchronized (PersonalJniHelper.class) {
            requests.add(new Hashtable<>(request));
            current = responder;
        }
        if (current != null) {
            current.onRequest(request);
        }
    }

    /** Every request received so far, oldest first. */
    public static synchronized List<Hashtable<String, String>> getRequests() {
        return new ArrayList<>(requests);
    }

    public static synchronized void setResponder(Responder newResponder) {
        responder = newResponder;
    }
}
