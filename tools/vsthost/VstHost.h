#pragma once

// A minimal VST 2.4 host that talks to a plug-in through the raw ABI, the way
// a DAW does: no framework in between, so what the tests see is what a host
// sees.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The interface's effect record (declared by pluginterfaces/vst2.x/aeffect.h).
struct AEffect;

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

/** One entry of an event list as a careless host may hand it over. */
struct EventEntry
{
    enum class Kind
    {
        midi,             ///< a well-formed MIDI event
        null,             ///< a null pointer in the list
        sysexWithoutData, ///< a SysEx event with a length and no data
        sysex             ///< a SysEx event carrying sysexBytes
    };

    Kind kind = Kind::midi;
    MidiEvent midi; ///< for Kind::midi; its frame for the SysEx kinds
    std::vector<uint8_t> sysexBytes; ///< for Kind::sysex, 0xf0 to 0xf7
};

class Plugin;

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

    /** Called before each block's MIDI and audio, with the block's first
        frame: for calls of the caller's own between the blocks. */
    std::function<void (Plugin&, int64_t firstFrame)> beforeEachBlock;
};

/** What the plug-in reports about one of its input or output pins. */
struct PinProperties
{
    std::string label, shortLabel;
    int32_t flags = 0;
    int32_t arrangementType = 0;
    bool isActive = false, isStereo = false, usesSpeaker = false;

    /** Offset of the last byte of the host's 128-byte record that the
        plug-in wrote, -1 when it wrote none. */
    int lastByteWritten = -1;
};

/** One call the plug-in made to the host, in the order they came. */
struct HostCall
{
    int opcode = 0;
    int index = 0;
    intptr_t value = 0;
    float opt = 0.0f;
};

/** A parameter gesture or value the plug-in reported to the host. */
struct AutomationEvent
{
    enum class Type { beginEdit, value, endEdit };

    Type type = Type::value;
    int index = 0;
    float value = 0.0f; ///< the new normalised value, for Type::value only
};

/** A window size the plug-in asked the host for. */
struct SizeRequest
{
    int width = 0, height = 0;
};

class Watchdog;

/** What a host learns about a plug-in without playing it. */
struct PluginInfo
{
    std::string effectName, vendor, product;
    int32_t uniqueId = 0, version = 0, vendorVersion = 0;
    int numInputs = 0, numOutputs = 0, numParameters = 0, numPrograms = 0;
    int category = 0, initialDelay = 0;
    bool isSynth = false, hasEditor = false, programChunks = false, canReplacing = false;
    bool receivesMidi = false, sendsMidi = false;
    int numMidiInputChannels = 0, numMidiOutputChannels = 0;
    int tailSize = 0;      ///< samples, at the host's sample rate
    int keysRequired = 0;  ///< the raw answer: the wrapper gives 1 when its editor wants keyboard focus
    std::vector<PinProperties> inputPins, outputPins;

    struct Parameter
    {
        std::string name, label, display;
        float value = 0.0f;
    };

    std::vector<Parameter> parameters;
    std::vector<std::string> programNames;

    /** The calls the plug-in made to the host up to the end of getInfo(), by opcode. */
    std::map<int, int> hostCallCounts;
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

    /** The list as given, entry by entry: a host's list with holes or
        unreadable events in it. Returns the plug-in's answer. */
    intptr_t sendEvents (const std::vector<EventEntry>& entries);

    /** effProcessEvents with a null list. */
    intptr_t sendNullEventList();

    /** effProcessEvents with a list whose count says numEvents (a negative
        count included) and that holds no entries. */
    intptr_t sendEventListClaiming (int numEvents);

    /** processDoubleReplacing, whether or not the plug-in's flags offer it;
        false when the effect has no such call at all. */
    bool processDoubleReplacing (double** inputs, double** outputs, int numFrames);

    /** True when the plug-in's flags offer processDoubleReplacing. */
    bool offersDoubleReplacing() const;

    int getNumInputs() const;
    int getNumOutputs() const;

    /** Channels of the output bus the plug-in reports through its speaker
        arrangement; the effect's output count stays at its maximum. */
    int getOutputSpeakerChannels();
    int getNumParameters() const;

    float getParameter (int index);
    void setParameter (int index, float value);
    /** Asks the plug-in to read text as the parameter's value; true when it did. */
    bool setParameterFromText (int index, const std::string& text);
    std::string getParameterName (int index);
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);

    std::vector<uint8_t> getChunk();
    void setChunk (const std::vector<uint8_t>& chunk);

    int canDo (const char* what);

    /** Null when the plug-in has no such pin. */
    std::optional<PinProperties> getInputProperties (int index);
    std::optional<PinProperties> getOutputProperties (int index);

    int getTailSize();
    int getNumMidiInputChannels();
    int getNumMidiOutputChannels();
    int getKeysRequired();

    /** True when the plug-in took the request. */
    bool setBypass (bool shouldBeBypassed);

    bool hasEditor() const;

    /** The editor's size from effEditGetRect; false when it gives none. */
    bool getEditorRect (int& width, int& height);

    /** Opens the editor inside the X11 window given; true when it opened. */
    bool openEditor (unsigned long parentWindow);
    void editorIdle();
    void closeEditor();

    /** Every call the plug-in made to the host so far, oldest first. Calls
        past the first maxLoggedCalls are counted but not kept. */
    std::vector<HostCall> getHostCalls() const;
    std::map<int, int> getHostCallCounts() const;
    void clearHostCalls();

    /** audioMasterAutomate, BeginEdit and EndEdit calls, in order. */
    std::vector<AutomationEvent> getAutomation() const;

    /** audioMasterSizeWindow calls, in order. */
    std::vector<SizeRequest> getSizeRequests() const;

    /** Answers the plug-in's size requests: true when the host's window now
        has the size. Without a handler the host refuses them, and tells the
        plug-in it cannot resize its window. */
    void setSizeWindowHandler (std::function<bool (int width, int height)> handler);

    /** The effect's dispatcher as the host calls it, with the arguments as
        given: for the calls a careless host makes. */
    intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** While set, every call into the plug-in is a step with this limit. */
    void setWatchdog (Watchdog* watchdog, int stepLimitMilliseconds);

    /** True for the opcodes the published interface gives a host: 0 to 4 and 6 to 49. */
    static bool isPublishedHostOpcode (int opcode);

    static constexpr size_t maxLoggedCalls = 1 << 16;

    double getSampleRate() const { return sampleRate; }
    int getBlockSize() const { return blockSize; }

private:
    Plugin() = default;

    std::string dispatchString (int opcode, int index = 0);
    std::optional<PinProperties> getPinProperties (int opcode, int index);

    static intptr_t hostCallback (AEffect* effect, int opcode, int index, intptr_t value, void* ptr, float opt);
    intptr_t answerHostCall (int opcode, int index, intptr_t value, void* ptr, float opt);
    void logHostCall (int opcode, int index, intptr_t value, float opt);

    void* library = nullptr;
    AEffect* effect = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;
    std::vector<uint8_t> eventStorage;

    Watchdog* watchdog = nullptr;
    int stepLimitMilliseconds = 0;

    // The plug-in may call the host from any of its threads.
    mutable std::mutex hostCallLock;
    std::vector<HostCall> hostCalls;
    std::map<int, int> hostCallCounts;
    std::vector<AutomationEvent> automation;
    std::vector<SizeRequest> sizeRequests;
    std::function<bool (int, int)> sizeWindowHandler;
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

/** text as a JSON string, quotes and escapes included. */
std::string jsonQuote (const std::string& text);

} // namespace vsthost
