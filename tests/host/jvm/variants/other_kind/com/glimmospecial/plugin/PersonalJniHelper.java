// A host plugin that reports one of the platform's own kinds (purchases), not the bridge's.
package com.glimmospecial.plugin;

import java.util.Hashtable;

public class PersonalJniHelper {
    public int getPluginType() {
        return 3;
    }

    public void callJavaPersonalJniHelper(Hashtable<String, String> request) {}
}
