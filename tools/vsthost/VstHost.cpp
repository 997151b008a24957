#include "VstHost.h"

#include <pluginterfaces/fst/fst.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace vsthost
{
namespace
{
// Opcodes that fst knows the meaning of but not the name of carry made-up
// values there, so these are the numbers a host actually sends.
constexpr int opcodeGetNumMidiInputChannels = 78;
constexpr int opcodeGetNumMidiOutputChannels = 79;

constexpr int hostOpcodeIOChanged = 13;
constexpr int hostOpcodeUpdateDisplay = 42;

// Plug-ins write at most this much into a string buffer; more room than any
// of them needs, and always terminated by us.
constexpr size_t stringBufferSize = 512;

using EntryPoint = AEffect* (*) (audioMasterCallback);

// The effect does not exist yet while its entry point runs, and may already
// call the host then: the callback finds its plug-in here during loading.
thread_local Plugin* pluginBeingLoaded = nullptr;

std::string makeString (const char* text)
{
    return std::string (text, strnlen (text, stringBufferSize - 1));
}
} // namespace

std::unique_ptr<Plugin> Plugin::load (const std::string& path, std::string& error)
{
    std::unique_ptr<Plugin> plugin (new Plugin());

    plugin->library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin->library == nullptr)
    {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error");
        return nullptr;
    }

    // Older plug-ins export their entry point as "main"; hosts still look for it.
    auto entry = reinterpret_cast<EntryPoint> (dlsym (plugin->library, "VSTPluginMain"));
    if (entry == nullptr)
        entry = reinterpret_cast<EntryPoint> (dlsym (plugin->library, "main"));

    if (entry == nullptr)
    {
        error = path + " exports no VST entry point";
        return nullptr;
    }

    pluginBeingLoaded = plugin.get();
    AEffect* effect = entry (reinterpret_cast<audioMasterCallback> (&Plugin::hostCallback));
    pluginBeingLoaded = nullptr;

    if (effect == nullptr || effect->magic != CCONST ('V', 's', 't', 'P'))
    {
        error = path + " returned no valid effect";
        return nullptr;
    }

    plugin->effect = effect;
    effect->user = plugin.get();
    plugin->dispatch (effOpen);
    plugin->setSampleRate (plugin->sampleRate);
    plugin->setBlockSize (plugin->blockSize);
    return plugin;
}

Plugin::~Plugin()
{
    if (effect != nullptr)
    {
        suspend();
        dispatch (effClose);
        effect = nullptr;
    }

    if (library != nullptr)
        dlclose (library);
}

intptr_t Plugin::dispatch (int opcode, int index, intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string Plugin::dispatchString (int opcode, int index)
{
    char text[stringBufferSize] {};
    dispatch (opcode, index, 0, text);
    text[stringBufferSize - 1] = 0;
    return makeString (text);
}

intptr_t Plugin::hostCallback (AEffect* effect, int opcode, int, intptr_t, void* ptr, float)
{
    Plugin* plugin = effect != nullptr && effect->user != nullptr ? static_cast<Plugin*> (effect->user)
                                                                    : pluginBeingLoaded;

    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetSampleRate:
            return plugin != nullptr ? (intptr_t) plugin->sampleRate : 44100;
        case audioMasterGetBlockSize:
            return plugin != nullptr ? plugin->blockSize : 512;
        case audioMasterGetCurrentProcessLevel:
            return kVstProcessLevelRealtime;
        case audioMasterGetVendorString:
            std::strcpy (static_cast<char*> (ptr), "Lullwick test host");
            return 1;
        case audioMasterGetProductString:
            std::strcpy (static_cast<char*> (ptr), "vsthost");
            return 1;
        case audioMasterGetVendorVersion:
            return 1;
        case audioMasterCanDo:
        {
            const std::string what = ptr != nullptr ? static_cast<const char*> (ptr) : "";
            return (what == "sendVstEvents" || what == "sendVstMidiEvent" || what == "receiveVstEvents") ? 1 : 0;
        }
        case hostOpcodeIOChanged:
        case hostOpcodeUpdateDisplay:
            return 1;
        default:
            return 0;
    }
}

PluginInfo Plugin::getInfo()
{
    PluginInfo info;
    info.effectName = dispatchString (effGetEffectName);
    info.vendor = dispatchString (effGetVendorString);
    info.product = dispatchString (effGetProductString);
    info.vendorVersion = (int32_t) dispatch (effGetVendorVersion);
    info.uniqueId = effect->uniqueID;
    info.version = effect->version;
    info.numInputs = effect->numInputs;
    info.numOutputs = effect->numOutputs;
    info.numParameters = effect->numParams;
    info.numPrograms = effect->numPrograms;
    info.initialDelay = effect->initialDelay;
    info.category = (int) dispatch (effGetPlugCategory);

    const auto flags = effect->flags;
    info.isSynth = (flags & effFlagsIsSynth) != 0;
    info.hasEditor = (flags & effFlagsHasEditor) != 0;
    info.programChunks = (flags & effFlagsProgramChunks) != 0;
    info.canReplacing = (flags & effFlagsCanReplacing) != 0;
    info.receivesMidi = canDo ("receiveVstMidiEvent") > 0 || dispatch (opcodeGetNumMidiInputChannels) > 0;
    info.sendsMidi = canDo ("sendVstMidiEvent") > 0 || dispatch (opcodeGetNumMidiOutputChannels) > 0;

    for (int i = 0; i < info.numParameters; ++i)
        info.parameters.push_back ({ getParameterName (i), getParameterLabel (i), getParameterDisplay (i), getParameter (i) });

    for (int i = 0; i < info.numPrograms; ++i)
    {
        char name[stringBufferSize] {};
        dispatch (effGetProgramNameIndexed, i, 0, name);
        name[stringBufferSize - 1] = 0;
        info.programNames.push_back (makeString (name));
    }

    return info;
}

void Plugin::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) newSampleRate);
}

void Plugin::setBlockSize (int newBlockSize)
{
    blockSize = newBlockSize;
    dispatch (effSetBlockSize, 0, newBlockSize);
}

bool Plugin::setSpeakerArrangement (int numInputs, int numOutputs)
{
    // The arrangement ends in a flexible array of speakers: room for them is
    // allocated along with the header.
    auto makeArrangement = [] (int numChannels, std::vector<uint8_t>& storage)
    {
        storage.assign (sizeof (VstSpeakerArrangement) + (size_t) std::max (numChannels, 1) * sizeof (VstSpeakerProperties), 0);
        auto* arrangement = reinterpret_cast<VstSpeakerArrangement*> (storage.data());
        arrangement->numChannels = numChannels;
        arrangement->type = numChannels == 0 ? kSpeakerArrEmpty
                          : numChannels == 1 ? kSpeakerArrMono
                          : numChannels == 2 ? kSpeakerArrStereo
                                             : kSpeakerArrUserDefined;

        for (int i = 0; i < numChannels; ++i)
            arrangement->speakers[i].type = numChannels == 1 ? kSpeakerM : (i == 0 ? kSpeakerL : kSpeakerR);

        return arrangement;
    };

    std::vector<uint8_t> inputStorage, outputStorage;
    auto* inputs = makeArrangement (numInputs, inputStorage);
    auto* outputs = makeArrangement (numOutputs, outputStorage);
    return dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t> (inputs), outputs) != 0;
}

void Plugin::resume()
{
    if (! resumed)
    {
        dispatch (effMainsChanged, 0, 1);
        resumed = true;
    }
}

void Plugin::suspend()
{
    if (resumed)
    {
        dispatch (effMainsChanged, 0, 0);
        resumed = false;
    }
}

void Plugin::sendMidi (const std::vector<MidiEvent>& eventsInBlock)
{
    const size_t count = eventsInBlock.size();
    const size_t header = sizeof (VstEvents) + count * sizeof (VstEvent*);
    eventStorage.assign (header + count * sizeof (VstMidiEvent), 0);

    auto* events = reinterpret_cast<VstEvents*> (eventStorage.data());
    auto* midiEvents = reinterpret_cast<VstMidiEvent*> (eventStorage.data() + header);
    events->numEvents = (int) count;

    for (size_t i = 0; i < count; ++i)
    {
        auto& midi = midiEvents[i];
        midi.type = kVstMidiType;
        midi.byteSize = (int) sizeof (VstMidiEvent);
        midi.deltaFrames = (int) eventsInBlock[i].frame;
        std::memcpy (midi.midiData, eventsInBlock[i].bytes, 3);
        events->events[i] = reinterpret_cast<VstEvent*> (&midi);
    }

    dispatch (effProcessEvents, 0, 0, events);
}

void Plugin::processReplacing (float** inputs, float** outputs, int numFrames)
{
    effect->processReplacing (effect, inputs, outputs, numFrames);
}

int Plugin::getOutputSpeakerChannels()
{
    VstSpeakerArrangement* inputs = nullptr;
    VstSpeakerArrangement* outputs = nullptr;
    if (dispatch (effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t> (&inputs), &outputs) == 0 || outputs == nullptr)
        return effect->numOutputs;

    return outputs->numChannels;
}

int Plugin::getNumInputs() const { return effect->numInputs; }
int Plugin::getNumOutputs() const { return effect->numOutputs; }
int Plugin::getNumParameters() const { return effect->numParams; }

float Plugin::getParameter (int index) { return effect->getParameter (effect, index); }
void Plugin::setParameter (int index, float value) { effect->setParameter (effect, index, value); }
std::string Plugin::getParameterName (int index) { return dispatchString (effGetParamName, index); }
std::string Plugin::getParameterLabel (int index) { return dispatchString (effGetParamLabel, index); }
std::string Plugin::getParameterDisplay (int index) { return dispatchString (effGetParamDisplay, index); }

std::vector<uint8_t> Plugin::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    return { bytes, bytes + size };
}

void Plugin::setChunk (const std::vector<uint8_t>& chunk)
{
    // The plug-in reads the chunk during the call and keeps no pointer to it.
    auto copy = chunk;
    dispatch (effSetChunk, 0, (intptr_t) copy.size(), copy.empty() ? nullptr : copy.data());
}

int Plugin::canDo (const char* what)
{
    return (int) dispatch (effCanDo, 0, 0, const_cast<char*> (what));
}

std::vector<MidiEvent> notesToMidi (const std::vector<Note>& notes, double sampleRate)
{
    std::vector<MidiEvent> events;

    for (const auto& note : notes)
    {
        const auto start = (int64_t) std::llround (note.startSeconds * sampleRate);
        const auto end = (int64_t) std::llround ((note.startSeconds + note.lengthSeconds) * sampleRate);
        const auto key = (uint8_t) (note.note & 0x7f);
        events.push_back ({ start, { 0x90, key, (uint8_t) (note.velocity & 0x7f) } });
        events.push_back ({ std::max (end, start), { 0x80, key, 0 } });
    }

    std::stable_sort (events.begin(), events.end(),
                      [] (const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
    return events;
}

namespace
{
std::vector<std::vector<float>> runBlocks (Plugin& plugin, const RenderSettings& settings,
                                           const std::vector<MidiEvent>& midi,
                                           const std::vector<std::vector<float>>* inputs)
{
    plugin.setSampleRate (settings.sampleRate);
    plugin.setBlockSize (settings.blockSize);
    const int numInputs = inputs != nullptr ? plugin.getNumInputs() : 0;
    plugin.setSpeakerArrangement (numInputs, settings.numOutputs);

    for (const auto& parameter : settings.parameters)
        plugin.setParameter (parameter.index, parameter.value);

    plugin.resume();

    const auto totalFrames = (int64_t) std::llround (settings.seconds * settings.sampleRate);
    const int numOutputs = plugin.getNumOutputs();
    std::vector<std::vector<float>> outputs ((size_t) numOutputs, std::vector<float> ((size_t) totalFrames, 0.0f));
    std::vector<std::vector<float>> silence ((size_t) std::max (numInputs, 0), std::vector<float> ((size_t) settings.blockSize, 0.0f));
    std::vector<float*> outputPointers ((size_t) std::max (numOutputs, 1));
    std::vector<float*> inputPointers ((size_t) std::max (numInputs, 1));

    size_t nextEvent = 0;
    for (int64_t start = 0; start < totalFrames; start += settings.blockSize)
    {
        const int frames = (int) std::min<int64_t> (settings.blockSize, totalFrames - start);

        std::vector<MidiEvent> blockEvents;
        for (; nextEvent < midi.size() && midi[nextEvent].frame < start + frames; ++nextEvent)
        {
            auto event = midi[nextEvent];
            event.frame = std::max<int64_t> (0, event.frame - start);
            blockEvents.push_back (event);
        }

        if (! blockEvents.empty())
            plugin.sendMidi (blockEvents);

        for (int c = 0; c < numOutputs; ++c)
            outputPointers[(size_t) c] = outputs[(size_t) c].data() + start;

        for (int c = 0; c < numInputs; ++c)
        {
            const auto& source = (*inputs)[(size_t) std::min<int> (c, (int) inputs->size() - 1)];
            auto& scratch = silence[(size_t) c];
            for (int i = 0; i < frames; ++i)
                scratch[(size_t) i] = start + i < (int64_t) source.size() ? source[(size_t) (start + i)] : 0.0f;
            inputPointers[(size_t) c] = scratch.data();
        }

        plugin.processReplacing (inputPointers.data(), outputPointers.data(), frames);
    }

    plugin.suspend();

    // The host hands over buffers for every output the effect has; only those
    // of the arrangement in force carry the plug-in's signal.
    const int activeOutputs = std::min (numOutputs, plugin.getOutputSpeakerChannels());
    outputs.resize ((size_t) std::max (activeOutputs, 0));
    return outputs;
}
} // namespace

std::vector<std::vector<float>> render (Plugin& plugin, const RenderSettings& settings,
                                        const std::vector<Note>& notes,
                                        const std::vector<MidiEvent>& extraMidi)
{
    auto midi = notesToMidi (notes, settings.sampleRate);
    midi.insert (midi.end(), extraMidi.begin(), extraMidi.end());
    std::stable_sort (midi.begin(), midi.end(),
                      [] (const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
    return runBlocks (plugin, settings, midi, nullptr);
}

std::vector<std::vector<float>> processEffect (Plugin& plugin, const RenderSettings& settings,
                                               const std::vector<std::vector<float>>& inputs)
{
    return runBlocks (plugin, settings, {}, &inputs);
}

namespace
{
std::string jsonString (const std::string& text)
{
    std::string result = "\"";
    for (const unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            result += '\\';
            result += (char) c;
        }
        else if (c < 0x20)
        {
            char escaped[8];
            std::snprintf (escaped, sizeof (escaped), "\\u%04x", c);
            result += escaped;
        }
        else
        {
            result += (char) c;
        }
    }
    return result + "\"";
}

std::string fourCharacters (int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = (char) ((id >> shift) & 0xff);
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text;
}

const char* jsonBool (bool value) { return value ? "true" : "false"; }
} // namespace

std::string toJson (const PluginInfo& info)
{
    std::ostringstream out;
    out << "{\n"
        << "  \"name\": " << jsonString (info.effectName) << ",\n"
        << "  \"vendor\": " << jsonString (info.vendor) << ",\n"
        << "  \"product\": " << jsonString (info.product) << ",\n"
        << "  \"version\": " << info.version << ",\n"
        << "  \"vendorVersion\": " << info.vendorVersion << ",\n"
        << "  \"uniqueId\": " << jsonString (fourCharacters (info.uniqueId)) << ",\n"
        << "  \"category\": " << info.category << ",\n"
        << "  \"synth\": " << jsonBool (info.isSynth) << ",\n"
        << "  \"editor\": " << jsonBool (info.hasEditor) << ",\n"
        << "  \"programChunks\": " << jsonBool (info.programChunks) << ",\n"
        << "  \"receivesMidi\": " << jsonBool (info.receivesMidi) << ",\n"
        << "  \"sendsMidi\": " << jsonBool (info.sendsMidi) << ",\n"
        << "  \"inputs\": " << info.numInputs << ",\n"
        << "  \"outputs\": " << info.numOutputs << ",\n"
        << "  \"initialDelay\": " << info.initialDelay << ",\n"
        << "  \"programs\": [";

    for (size_t i = 0; i < info.programNames.size(); ++i)
        out << (i > 0 ? ", " : "") << jsonString (info.programNames[i]);

    out << "],\n  \"parameters\": [";
    for (size_t i = 0; i < info.parameters.size(); ++i)
    {
        const auto& p = info.parameters[i];
        out << (i > 0 ? "," : "") << "\n    { \"index\": " << i << ", \"name\": " << jsonString (p.name)
            << ", \"label\": " << jsonString (p.label) << ", \"display\": " << jsonString (p.display)
            << ", \"value\": " << p.value << " }";
    }
    out << (info.parameters.empty() ? "]" : "\n  ]") << "\n}\n";
    return out.str();
}

} // namespace vsthost
