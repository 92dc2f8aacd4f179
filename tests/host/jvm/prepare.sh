#!/bin/sh
# Compiles the host's Java sources, the test driver and the host variants into one class folder each.
set -e
javac="$1"; source_dir="$2"; out="$3"
host="$source_dir/host/java/com/glimmospecial/plugin"
jvm="$source_dir/tests/host/jvm"
rm -rf "$out"
mkdir -p "$out/full" "$out/missing_method" "$out/other_kind" "$out/no_plugin"
"$javac" -d "$out/full" "$host/PersonalJni.java" "$host/PersonalJniHelper.java" "$jvm/JniBridgeProbe.java"
for variant in missing_method other_kind; do
    "$javac" -d "$out/$variant" "$jvm/variants/$variant/com/glimmospecial/plugin/PersonalJniHelper.java"
done
# The driver without any plugin class: the library finds no host object.
cp -r "$out/full/." "$out/no_plugin/"
rm -f "$out/no_plugin/com/glimmospecial/plugin/PersonalJniHelper"*.class
