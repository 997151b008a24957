#pragma once

// A minimal VST 2.4 host that talks to a plug-in through the raw ABI, the way
// a DAW does: no framework in between, so what the tests see is what a host
// sees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _fstEffect;

namespace vsthost
{

/** One short MIDI message at a frame position from the start of a render. */
struct MidiEvent
{
    int64_t frame = 0;
    uint8_t bytes[3] {};
};

/** A note to play: MIDI note, velocity, and where and how long in seconds. */
struct Note
{
    int note = 60;
    int velocity = 100;
    double startSeconds = 0.0;
    double lengthSeconds = 1.0;
};

struct ParameterValue
{
    int index = 0;
    float value = 0.0f;
};

struct RenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    int numOutputs = 2;
    double seconds = 2.0;
    std::vector<ParameterValue> parameters;
};

/** What a host learns about a plug-in without playing it. */
struct PluginInfo
{
    std::string effectName, vendor, product;
    int32_t uniqueId = 0, version = 0, vendorVersion = 0;
    int numInputs = 0, numOutputs = 0, numParameters = 0, numPrograms = 0;
    int category = 0, initialDelay = 0;
    bool isSynth = false, hasEditor = false, programChunks = false, canReplacing = false;
    bool receivesMidi = false, sendsMidi = false;

    struct Parameter
    {
        std::string name, label, display;
        float value = 0.0f;
    };

    std::vector<Parameter> parameters;
    std::vector<std::string> programNames;
};

class Plugin
{
public:
    /** Loads the library, calls its entry point and opens the effect.
        Returns null and sets error when any of that fails. */
    static std::unique_ptr<Plugin> load (const std::string& path, std::string& error);

    ~Plugin();

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    PluginInfo getInfo();

    void setSampleRate (double sampleRate);
    void setBlockSize (int blockSize);

    /** Asks for no inputs, or as many as the plug-in has, and numOutputs
        outputs (1 mono, 2 stereo). True when the plug-in accepts. */
    bool setSpeakerArrangement (int numInputs, int numOutputs);

    void resume();
    void suspend();

    /** Hands the block's MIDI to the plug-in; frames are offsets in the block. */
    void sendMidi (const std::vector<MidiEvent>& eventsInBlock);
    void processReplacing (float** inputs, float** outputs, int numFrames);

    int getNumInputs() const;
    int getNumOutputs() const;

    /** Channels of the output bus the plug-in reports through its speaker
        arrangement; the effect's output count stays at its maximum. */
    int getOutputSpeakerChannels();
    int getNumParameters() const;

    float getParameter (int index);
    void setParameter (int index, float value);
    std::string getParameterName (int index);
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);

    std::vector<uint8_t> getChunk();
    void setChunk (const std::vector<uint8_t>& chunk);

    int canDo (const char* what);

    double getSampleRate() const { return sampleRate; }
    int getBlockSize() const { return blockSize; }

private:
    Plugin() = default;

    intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string dispatchString (int opcode, int index = 0);

    static intptr_t hostCallback (_fstEffect* effect, int opcode, int index, intptr_t value, void* ptr, float opt);

    void* library = nullptr;
    _fstEffect* effect = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;
    std::vector<uint8_t> eventStorage;
};

/** Plays notes and MIDI through the plug-in, block by block, and returns the
    channels of the output arrangement set from settings.numOutputs.
    Parameters are set before the first block. */
std::vector<std::vector<float>> render (Plugin& plugin, const RenderSettings& settings,
                                        const std::vector<Note>& notes,
                                        const std::vector<MidiEvent>& extraMidi = {});

/** Runs an effect over the given input channels (as many as the plug-in has
    inputs) and returns its outputs. */
std::vector<std::vector<float>> processEffect (Plugin& plugin, const RenderSettings& settings,
                                               const std::vector<std::vector<float>>& inputs);

/** The note-on and note-off events of a list of notes, in frame order. */
std::vector<MidiEvent> notesToMidi (const std::vector<Note>& notes, double sampleRate);

std::string toJson (const PluginInfo& info);

} // namespace vsthost
