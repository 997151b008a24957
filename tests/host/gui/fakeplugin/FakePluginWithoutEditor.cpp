// A VST2 instrument without an editor, for the test host's refusal to open
// one: its flags lack effFlagsHasEditor. Once it has had a note-on it plays
// 0.25 on both channels. It counts the editor calls it is sent; the tests
// read the count through fakePluginEditorCalls(), which must stay 0.

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>

namespace
{
struct FakePluginWithoutEditor
{
    AEffect effect {};
    std::atomic<bool> sounding { false };
};

std::atomic<int> editorCalls { 0 };

FakePluginWithoutEditor& pluginOf (AEffect* effect) { return *static_cast<FakePluginWithoutEditor*> (effect->object); }

bool holdsANoteOn (const VstEvents& events)
{
    for (int i = 0; i < events.numEvents; ++i)
    {
        const auto* event = events.events[i];

        if (event->type == kVstMidiType)
        {
            const auto* midi = reinterpret_cast<const VstMidiEvent*> (event)->midiData;

            if ((midi[0] & 0xf0) == 0x90 && midi[2] > 0)
                return true;
        }
    }

    return false;
}

t_fstPtrInt dispatcher (AEffect* effect, int opcode, int, t_fstPtrInt, void* ptr, float)
{
    switch (opcode)
    {
        case effEditGetRect:
        case effEditOpen:
        case effEditIdle:
        case effEditClose:
            ++editorCalls;
            return 0;
        case effProcessEvents:
            if (holdsANoteOn (*static_cast<const VstEvents*> (ptr)))
                pluginOf (effect).sounding = true;
            return 1;
        case effClose:
            delete &pluginOf (effect);
            return 1;
        default:
            return 0;
    }
}

void processReplacing (AEffect* effect, float**, float** outputs, int frames)
{
    const float level = pluginOf (effect).sounding ? 0.25f : 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            outputs[channel][i] = level;
}

} // namespace

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback)
{
    auto* p = new FakePluginWithoutEditor();

    // No parameters, so no parameter calls.
    auto& e = p->effect;
    e.magic = kEffectMagic;
    e.dispatcher = &dispatcher;
    e.processReplacing = &processReplacing;
    e.numOutputs = 2;
    e.flags = effFlagsCanReplacing | effFlagsIsSynth;
    e.uniqueID = CCONST ('F', 'k', 'N', 'e');
    e.object = p;
    return &e;
}

/** How many editor calls the plug-in has been sent. */
extern "C" __attribute__ ((visibility ("default"))) int fakePluginEditorCalls()
{
    return editorCalls.load();
}
