// Drives the native bridge inside a real JVM and checks what crosses it in both directions.
import com.glimmospecial.plugin.PersonalJni;
import com.glimmospecial.plugin.PersonalJniHelper;
import java.util.Hashtable;
import java.util.List;

public final class JniBridgeProbe {
    static native boolean hasBridge();
    static native void sendEveryRequest();
    static native void listen(boolean on);
    static native String heardAnswers();

    private static int failures = 0;

    private static void check(boolean condition, String what) {
        if (!condition) {
            System.out.println("FAILED: " + what);
            failures++;
        }
    }

    private static Hashtable<String, String> pairs(String... keysAndValues) {
        Hashtable<String, String> table = new Hashtable<>();
        for (int i = 0; i < keysAndValues.length; i += 2) {
            table.put(keysAndValues[i], keysAndValues[i + 1]);
        }
        return table;
    }

    // Requests arrive as hash tables with exactly their pairs; answers, also those given while a
    // request is being handled, reach the listener, and none does once it is cleared.
    private static void fullHost() {
        PersonalJniHelper.setResponder(request -> {
            if ("can_show_other_game".equals(request.get("type"))) {
                PersonalJni.nativeOnPersonalJniCall("PersonalJniHelper", 10000, request.get("code"));
            }
        });
        check(hasBridge(), "the plugin loads and reports the bridge's type");
        listen(true);
        sendEveryRequest();
        List<Hashtable<String, String>> expected = List.of(
            pairs("type", "can_show_other_game", "code", "10000"),
            pairs("type", "show_banner"),
            pairs("type", "baidu_event_stat", "event", "Glimmo_To2048_Clicked"),
            pairs("type", "baidu_page_start", "page_start", "Glimmo_MainLayer"),
            pairs("type", "baidu_page_end", "page_end", "Glimmo_MainLayer"),
            pairs("type", "get_wall_points"),
            pairs("type", "add_wall_score", "points", "5"));
        List<Hashtable<String, String>> received = PersonalJniHelper.getRequests();
        check(received.equals(expected), "requests " + received + " equal " + expected);
        PersonalJni.nativeOnPersonalJniCall(null, 12000, null);
        PersonalJni.nativeOnPersonalJniCall("host", 13000, "20");
        check(heardAnswers().equals("10000:10000;12000:;13000:20;"), "answers heard: " + heardAnswers());
        listen(false);
        PersonalJni.nativeOnPersonalJniCall("host", 11000, "1");
        check(heardAnswers().equals("10000:10000;12000:;13000:20;"), "no answer without listener: " + heardAnswers());
    }

    // The bridge exists but the host lacks the request method: requests are dropped without a Java
    // exception escaping, answers still arrive.
    private static void missingMethod() {
        check(hasBridge(), "the plugin loads");
        listen(true);
        sendEveryRequest();
        PersonalJni.nativeOnPersonalJniCall("host", 12000, "37");
        check(heardAnswers().equals("12000:37;"), "answer heard: " + heardAnswers());
    }

    // No usable plugin (no class, or a plugin of another kind): no bridge, asked again each time,
    // requests and answers are no-ops.
    private static void noBridge() {
        check(!hasBridge(), "no bridge at the first call");
        check(!hasBridge(), "no bridge at the retry");
        listen(true);
        sendEveryRequest();
        PersonalJni.nativeOnPersonalJniCall("host", 10000, "");
        check(heardAnswers().isEmpty(), "nothing heard: " + heardAnswers());
    }

    public static void main(String[] args) {
        // Loads the library (and its JVM entry) before the probe's own native methods.
        try {
            Class.forName("com.glimmospecial.plugin.PersonalJni");
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
        System.load(args[1]);
        switch (args[0]) {
            case "full": fullHost(); break;
            case "missing-method": missingMethod(); break;
            case "no-bridge": noBridge(); break;
            default: throw new IllegalArgumentException(args[0]);
        }
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("OK " + args[0]);
    }
}
