#!/usr/bin/env python3
"""Fails when a source file includes from a layer above its own.

Every folder of the plug-in's code is one layer; a layer may include its own
headers and those of the layers below it, and the framework modules its rung
of the ladder needs. The tests, benchmarks and fuzzers of a layer live in a
folder of the same name below tests/, bench/ and fuzz/ and follow its rules.

    tools/check-layers.py [REPOSITORY]
"""
import pathlib
import re
import sys

# Layer -> the layers it may include from (itself included).
ALLOWED_LAYERS = {
    "kit": {"kit"},
    "params": {"params"},
    "reverb": {"reverb", "kit", "params"},
    "engine": {"engine", "kit"},
    "assets": {"assets"},
    "plugin": {"plugin", "kit", "params", "engine", "reverb", "assets"},
    "widgets": {"widgets", "assets"},
    "editor": {"editor", "widgets", "plugin", "kit", "params", "engine", "reverb", "assets"},
}

AUDIO_MODULES = {"juce_core", "juce_events", "juce_data_structures", "juce_audio_basics",
                 "juce_audio_formats", "juce_audio_processors", "juce_dsp"}
GUI_MODULES = {"juce_core", "juce_events", "juce_data_structures", "juce_graphics",
               "juce_gui_basics", "juce_gui_extra"}

# Layer -> the framework modules it may include.
ALLOWED_MODULES = {
    "kit": set(),
    "params": set(),
    "reverb": set(),
    "engine": {"juce_core", "juce_audio_basics", "juce_audio_formats"},
    "assets": {"juce_core", "juce_events", "juce_data_structures", "juce_graphics"},
    "plugin": AUDIO_MODULES,
    "widgets": GUI_MODULES,
    "editor": AUDIO_MODULES | GUI_MODULES | {"juce_opengl"},
}

# Generated data headers, by the lowest layer whose code may use them.
DATA_HEADERS = {"BinaryData.h": "plugin", "LullwickFonts.h": "widgets"}

# Where each layer's own code lives.
LAYER_FOLDERS = {
    "core/kit": "kit",
    "core/params": "params",
    "core/engine": "engine",
    "core/assets": "assets",
    "core/plugin": "plugin",
    "reverb": "reverb",
    "widgets": "widgets",
    "editor": "editor",
}

# Helpers that the tests, benchmarks and fuzzers of any layer may use.
SUPPORT_FOLDERS = ("tests/support/", "tools/assetpack/", "tools/vsthost/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of_path(relative):
    """The layer a repository path belongs to, or None."""
    for folder, layer in LAYER_FOLDERS.items():
        if relative.startswith(folder + "/"):
            return layer
    for top in ("tests", "bench", "fuzz"):
        parts = relative.split("/")
        if parts[0] == top and len(parts) > 2 and parts[1] in ALLOWED_LAYERS:
            return parts[1]
    return None


def check_include(layer, relative, kind, target):
    """A message when the include points up or sideways, else None."""
    is_test_code = relative.split("/")[0] in ("tests", "bench", "fuzz")

    if kind == '"' and "/" in target:
        if is_test_code and target.startswith(SUPPORT_FOLDERS):
            return None
        target_layer = layer_of_path(target)
        if target_layer is None:
            return None if is_test_code else f'"{target}" is not part of any layer'
        if target_layer not in ALLOWED_LAYERS[layer]:
            return f'layer {layer} may not include "{target}" (layer {target_layer})'
        return None

    module = target.split("/")[0]
    if kind == "<" and module.startswith("juce_") and module not in ALLOWED_MODULES[layer]:
        return f"layer {layer} may not use the framework module {module}"

    # Tests and benchmarks may use the embedded data of any layer as their
    # fixtures.
    if target in DATA_HEADERS and not is_test_code:
        lowest = DATA_HEADERS[target]
        if lowest not in ALLOWED_LAYERS[layer]:
            return f"layer {layer} may not use {target} (layer {lowest})"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[:1]:
            continue
        relative = path.relative_to(root).as_posix()
        layer = layer_of_path(relative)
        if layer is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            fault = check_include(layer, relative, match.group(1), match.group(2))
            if fault:
                faults.append(f"{relative}:{number}: {line.strip()}\n    {fault}")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point up a layer.")
        return 1
    print("Every include points down its layers.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
