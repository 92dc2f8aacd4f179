// A host plugin of the bridge's type that has no request method.
package com.glimmospecial.plugin;

public class PersonalJniHelper {
    public int getPluginType() {
        return 7;
    }
}
