// The library's VST2 entry point. It is built into the plug-in library
// alone (the layers' tests have no framework wrapper to call).

#include "core/plugin/VstCallGuards.h"

// The framework's entry point: the build compiles the wrapper's
// VSTPluginMain under this name, so that the library's entry is the one below.
extern "C" AEffect* lullwickFrameworkVSTPluginMain (VstHostCallback host);

// The library's entry point (and, bound by the link, its older name "main"):
// the wrapper's effect, with guards in front of its calls.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (VstHostCallback host)
{
    return guardVstCalls (lullwickFrameworkVSTPluginMain (host));
}
