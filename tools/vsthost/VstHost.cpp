/*
 * Loads a VST 2 plug-in from a shared library, acts as its host and renders audio through it
 * offline. Most calls into the plug-in go through dispatch, which a watchdog can time; calls back
 * from it arrive in hostCallback, are logged and then answered. The log, the automation, the size
 * requests and the resize handler share one mutex. A render sets rate, block size, speaker
 * arrangement and parameters, resumes the plug-in, feeds it MIDI and audio block by block and
 * suspends it again. What getInfo collects, toJson turns into text.
 */
#include "VstHost.h"
#include "Watchdog.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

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
// Plug-ins write at most this much into a string buffer; more room than any
// of them needs, and always terminated by us.
constexpr size_t stringBufferSize = 512;

using EntryPoint = AEffect* (*) (audioMasterCallback);

// The effect does not exist yet while its entry point runs, and may already
// call the host then: the callback finds its plug-in here during loading.
thread_local Plugin* pluginBeingLoaded = nullptr;

// Takes at most 511 characters, so the scan ends inside the buffer even if no terminator is found.
std::string makeString (const char* text)
{
    return std::string (text, strnlen (text, stringBufferSize - 1));
}
} // namespace

// Each early return destroys the half-built Plugin, whose destructor closes the library if it was
// opened and skips the effect while that is still null.
std::unique_ptr<Plugin> Plugin::load (const std::string& path, std::string& error)
{
    std::unique_ptr<Plugin> plugin (new Plugin());

    // RTLD_NOW resolves all symbols here, so a missing dependency shows up as a load error with a
    // reason rather than in the middle of a later call. RTLD_LOCAL keeps the plug-in's symbols
    // from being used to resolve those of libraries loaded afterwards.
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

    // Set just for the length of the entry call. It is thread-local, so a callback made meanwhile
    // from another thread doesn't find this plug-in and gets the bare answer of hostCallback.
    pluginBeingLoaded = plugin.get();
    AEffect* effect = entry (reinterpret_cast<audioMasterCallback> (&Plugin::hostCallback));
    pluginBeingLoaded = nullptr;

    // The magic number is the format's own mark of an AEffect; without it none of the other fields
    // can be relied on.
    if (effect == nullptr || effect->magic != CCONST ('V', 's', 't', 'P'))
    {
        error = path + " returned no valid effect";
        return nullptr;
    }

    // The order matters: dispatch goes through the stored effect, and user has to point back to
    // the Plugin before effOpen, because the plug-in may call the host while it opens and
    // pluginBeingLoaded is already null again.
    plugin->effect = effect;
    effect->user = plugin.get();
    plugin->dispatch (effOpen);
    // Passes the stored defaults on, so that the plug-in and answerHostCall agree on rate and
    // block size from the start.
    plugin->setSampleRate (plugin->sampleRate);
    plugin->setBlockSize (plugin->blockSize);
    return plugin;
}

// Tears down in reverse: processing off, effect closed, library unloaded. The library goes last
// because the dispatcher's code lives in it.
Plugin::~Plugin()
{
    if (effect != nullptr)
    {
        suspend();
        dispatch (effClose);
        // Plug-ins commonly free their AEffect during effClose, so the pointer must not be
        // followed after it.
        effect = nullptr;
    }

    if (library != nullptr)
        dlclose (library);
}

// Forwards one opcode to the plug-in and returns its raw answer, whose meaning depends on the
// opcode. The effect must be set, which holds for a Plugin that load has returned.
intptr_t Plugin::dispatch (int opcode, int index, intptr_t value, void* ptr, float opt)
{
    if (watchdog == nullptr)
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);

    // The returned object has to be kept in a named variable: it then lives until the dispatcher
    // has returned. As an unnamed temporary it would be gone before the call began.
    const auto step = watchdog->watch ("the plug-in's dispatcher, opcode " + std::to_string (opcode),
                                       std::chrono::milliseconds (stepLimitMilliseconds));
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// The buffer starts zeroed, so an opcode the plug-in ignores gives an empty string. The last byte
// is set to zero again after the call in case the plug-in filled the whole buffer.
std::string Plugin::dispatchString (int opcode, int index)
{
    char text[stringBufferSize] {};
    dispatch (opcode, index, 0, text);
    text[stringBufferSize - 1] = 0;
    return makeString (text);
}

// Entry for calls from the plug-in. The effect's user field leads back to the Plugin once load has
// set it; before that, with a null effect or a null user, the plug-in now loading on this thread
// is taken.
intptr_t Plugin::hostCallback (AEffect* effect, int opcode, int index, intptr_t value, void* ptr, float opt)
{
    Plugin* plugin = effect != nullptr && effect->user != nullptr ? static_cast<Plugin*> (effect->user)
                                                                    : pluginBeingLoaded;
    // With no Plugin to ask, the version is still answered, since plug-ins commonly ask for it
    // first and give up on 0. Such a call isn't logged.
    if (plugin == nullptr)
        return opcode == audioMasterVersion ? kVstVersion : 0;

    plugin->logHostCall (opcode, index, value, opt);
    return plugin->answerHostCall (opcode, index, value, ptr, opt);
}

// Counts go on after the list of calls is full, so the list keeps the first maxLoggedCalls calls
// while the counts stay complete. The lock is released on return, before answerHostCall takes it
// again.
void Plugin::logHostCall (int opcode, int index, intptr_t value, float opt)
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    ++hostCallCounts[opcode];
    if (hostCalls.size() < maxLoggedCalls)
        hostCalls.push_back ({ opcode, index, value, opt });
}

// Takes hostCallLock case by case rather than for the whole switch: the mutex isn't recursive, and
// the resize handler runs from here. Opcodes without a case get 0, the usual sign for not
// supported.
intptr_t Plugin::answerHostCall (int opcode, int index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetSampleRate:
            // The rate travels in an integer, so a fraction is cut off: 44100.5 is answered as
            // 44100.
            return (intptr_t) sampleRate;
        case audioMasterGetBlockSize:
            return blockSize;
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
            // The answer follows the handler: the host claims it can resize its window only while
            // someone is there to do it.
            if (what == "sizeWindow")
            {
                std::lock_guard<std::mutex> guard (hostCallLock);
                return sizeWindowHandler != nullptr ? 1 : 0;
            }
            return (what == "sendVstEvents" || what == "sendVstMidiEvent" || what == "receiveVstEvents") ? 1 : 0;
        }
        case audioMasterAutomate:
        {
            std::lock_guard<std::mutex> guard (hostCallLock);
            // A value change carries the new value, while begin and end of an edit carry 0. All
            // three go into one list, so their order of arrival can be checked.
            automation.push_back ({ AutomationEvent::Type::value, index, opt });
            return 0;
        }
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
        {
            std::lock_guard<std::mutex> guard (hostCallLock);
            automation.push_back ({ opcode == audioMasterBeginEdit ? AutomationEvent::Type::beginEdit
                                                                    : AutomationEvent::Type::endEdit,
                                    index, 0.0f });
            return 1;
        }
        case audioMasterSizeWindow:
        {
            // The request is recorded even when no handler is set. The handler is copied under the
            // lock and called after it, so it may itself call getSizeRequests or
            // setSizeWindowHandler without a deadlock.
            std::function<bool (int, int)> handler;
            {
                std::lock_guard<std::mutex> guard (hostCallLock);
                sizeRequests.push_back ({ index, (int) value });
                handler = sizeWindowHandler;
            }
            // Called without the lock: the handler may take its time with the window.
            return handler != nullptr && handler (index, (int) value) ? 1 : 0;
        }
        case audioMasterIOChanged:
        case audioMasterUpdateDisplay:
            return 1;
        default:
            return 0;
    }
}

// Accepts 0 to 49 except 5: 49 passes, 50 and 5 don't.
bool Plugin::isPublishedHostOpcode (int opcode)
{
    return opcode >= audioMasterAutomate && opcode <= 49 && opcode != 5;
}

// Returns a copy made under the lock, so the caller can walk through it while the plug-in goes on
// calling the host. The other getters of recorded calls do the same.
std::vector<HostCall> Plugin::getHostCalls() const
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    return hostCalls;
}

std::map<int, int> Plugin::getHostCallCounts() const
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    return hostCallCounts;
}

// Empties all four records in one locked step, so a test starts from nothing. This also makes room
// in a full call list; the resize handler stays in place.
void Plugin::clearHostCalls()
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    hostCalls.clear();
    hostCallCounts.clear();
    automation.clear();
    sizeRequests.clear();
}

std::vector<AutomationEvent> Plugin::getAutomation() const
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    return automation;
}

std::vector<SizeRequest> Plugin::getSizeRequests() const
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    return sizeRequests;
}

// Takes effect from the next request on. One already being answered works on its own copy of the
// earlier handler, which may therefore still be running when this returns. An empty handler makes
// the host refuse resizing.
void Plugin::setSizeWindowHandler (std::function<bool (int, int)> handler)
{
    std::lock_guard<std::mutex> guard (hostCallLock);
    sizeWindowHandler = std::move (handler);
}

// The watchdog isn't owned. The destructor still dispatches, so it has to outlive the Plugin or be
// replaced with null before it goes; null turns the timing off.
void Plugin::setWatchdog (Watchdog* newWatchdog, int limitMilliseconds)
{
    watchdog = newWatchdog;
    stepLimitMilliseconds = limitMilliseconds;
}

// Asks for the same pin twice and gives nothing if either call is refused. Besides the properties
// it reports the offset of the last byte written, or -1 when the plug-in accepted the call but
// wrote nothing.
std::optional<PinProperties> Plugin::getPinProperties (int opcode, int index)
{
    // The record is filled with a pattern, twice with different ones, to see
    // which bytes the plug-in writes.
    int lastWritten = -1;
    VstPinProperties record {};

    // One pattern alone would miss a byte that happens to be written with the same value. If the
    // plug-in's last byte is 0xa5, the first pass sees no change there, but the second finds 0xa5
    // where 0x5a was.
    for (const uint8_t pattern : { uint8_t (0xa5), uint8_t (0x5a) })
    {
        std::memset (&record, pattern, sizeof (record));
        if (dispatch (opcode, index, 0, &record) == 0)
            return std::nullopt;

        const auto* bytes = reinterpret_cast<const uint8_t*> (&record);
        // Searches from the end and stops at the result so far, so the second pass can only raise
        // it.
        for (int i = (int) sizeof (record) - 1; i > lastWritten; --i)
            if (bytes[i] != pattern)
            {
                lastWritten = i;
                break;
            }
    }

    PinProperties pin;
    // The name may fill its field to the last byte without a terminator, hence the bounded length.
    pin.label.assign (record.label, strnlen (record.label, sizeof (record.label)));
    pin.shortLabel.assign (record.shortLabel, strnlen (record.shortLabel, sizeof (record.shortLabel)));
    pin.flags = record.flags;
    pin.arrangementType = record.arrangementType;
    pin.isActive = (record.flags & kVstPinIsActive) != 0;
    pin.isStereo = (record.flags & kVstPinIsStereo) != 0;
    pin.usesSpeaker = (record.flags & kVstPinUseSpeaker) != 0;
    pin.lastByteWritten = lastWritten;
    return pin;
}

std::optional<PinProperties> Plugin::getInputProperties (int index) { return getPinProperties (effGetInputProperties, index); }
std::optional<PinProperties> Plugin::getOutputProperties (int index) { return getPinProperties (effGetOutputProperties, index); }

int Plugin::getTailSize() { return (int) dispatch (effGetTailSize); }
int Plugin::getNumMidiInputChannels() { return (int) dispatch (effGetNumMidiInputChannels); }
int Plugin::getNumMidiOutputChannels() { return (int) dispatch (effGetNumMidiOutputChannels); }
int Plugin::getKeysRequired() { return (int) dispatch (effKeysRequired); }
bool Plugin::setBypass (bool shouldBeBypassed) { return dispatch (effSetBypass, 0, shouldBeBypassed ? 1 : 0) != 0; }

bool Plugin::hasEditor() const { return (effect->flags & effFlagsHasEditor) != 0; }

// The plug-in hands back a pointer to a rectangle of its own, which is read at once and not kept.
// Its return value is ignored, since the pointer shows whether there is an answer. Left 10 and
// right 650 give a width of 640. An empty rectangle sets both sizes and still returns false.
bool Plugin::getEditorRect (int& width, int& height)
{
    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
        return false;

    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return width > 0 && height > 0;
}

bool Plugin::openEditor (unsigned long parentWindow)
{
    // The window's id itself travels in the pointer argument, not the address of a variable
    // holding it.
    return dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (parentWindow)) != 0;
}

void Plugin::editorIdle() { dispatch (effEditIdle); }
void Plugin::closeEditor() { dispatch (effEditClose); }

// Asks the plug-in for everything in one go, so it takes many dispatches and needs no render
// first. The descriptive fields come from the AEffect, the rest from opcodes.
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
    info.numMidiInputChannels = getNumMidiInputChannels();
    info.numMidiOutputChannels = getNumMidiOutputChannels();
    // canDo may answer -1 for a plain no, so the test is for more than 0 rather than not 0. A
    // channel count counts as a yes too, which is why both counts are fetched first.
    info.receivesMidi = canDo ("receiveVstMidiEvent") > 0 || info.numMidiInputChannels > 0;
    info.sendsMidi = canDo ("sendVstMidiEvent") > 0 || info.numMidiOutputChannels > 0;
    info.tailSize = getTailSize();
    info.keysRequired = getKeysRequired();

    // A pin the plug-in gives no properties for is left out, so the list can be shorter than
    // numInputs.
    for (int i = 0; i < info.numInputs; ++i)
        if (auto pin = getInputProperties (i))
            info.inputPins.push_back (*pin);

    for (int i = 0; i < info.numOutputs; ++i)
        if (auto pin = getOutputProperties (i))
            info.outputPins.push_back (*pin);

    // Name, label, display and value describe the parameter's present setting; nothing is changed
    // to read them.
    for (int i = 0; i < info.numParameters; ++i)
        info.parameters.push_back ({ getParameterName (i), getParameterLabel (i), getParameterDisplay (i), getParameter (i) });

    // Asks by index, which leaves the current program selected. A name the plug-in doesn't give
    // stays in the list as an empty string, so positions still match program numbers.
    for (int i = 0; i < info.numPrograms; ++i)
    {
        char name[stringBufferSize] {};
        dispatch (effGetProgramNameIndexed, i, 0, name);
        name[stringBufferSize - 1] = 0;
        info.programNames.push_back (makeString (name));
    }

    // Taken last, so that host calls made while the questions above were answered are counted as
    // well.
    info.hostCallCounts = getHostCallCounts();
    return info;
}

// Stored before the dispatch: if the plug-in asks the host for the rate while handling the call,
// it already gets the new one. setBlockSize keeps the same order.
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

// Proposes one arrangement for each side; false means the plug-in didn't accept. Zero channels are
// a valid request, sent as an empty arrangement, and this is what a render without inputs uses.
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

    // These buffers back the two pointers and have to stay alive until the dispatch is over. The
    // input side travels in the value argument, the output side in the pointer.
    std::vector<uint8_t> inputStorage, outputStorage;
    auto* inputs = makeArrangement (numInputs, inputStorage);
    auto* outputs = makeArrangement (numOutputs, outputStorage);
    return dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t> (inputs), outputs) != 0;
}

// Does nothing when already resumed, so the plug-in sees one effMainsChanged for each real change.
// suspend mirrors this, which lets the destructor call it whatever the state.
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

// The events' frames count from the start of the coming block, not of the whole render. Call this
// before the processReplacing they belong to.
void Plugin::sendMidi (const std::vector<MidiEvent>& eventsInBlock)
{
    std::vector<EventEntry> entries;
    entries.reserve (eventsInBlock.size());
    for (const auto& event : eventsInBlock)
        entries.push_back ({ EventEntry::Kind::midi, event });

    sendEvents (entries);
}

// Builds a VstEvents list from the entries, including malformed kinds, and returns the plug-in's
// raw answer. The block is a member because plug-ins may keep the pointers until the next process
// call; it holds until the next list is sent.
intptr_t Plugin::sendEvents (const std::vector<EventEntry>& entries)
{
    // The list's pointers come first, then the events they point to, all in
    // one block as hosts build them.
    const size_t count = entries.size();
    const size_t header = sizeof (VstEvents) + count * sizeof (VstEvent*);
    // Every slot has the size of the larger struct, so event i lies at header + i * eventSize
    // whatever its kind. With two entries, one a SysEx of 5 bytes, the block is header + 2 *
    // eventSize + 5 bytes long and the SysEx bytes start at header + 2 * eventSize.
    const size_t eventSize = std::max (sizeof (VstMidiEvent), sizeof (VstMidiSysexEvent));
    size_t sysexSize = 0;
    for (const auto& entry : entries)
        sysexSize += entry.kind == EventEntry::Kind::sysex ? entry.sysexBytes.size() : 0;

    // The SysEx data lies after the events.
    eventStorage.assign (header + count * eventSize + sysexSize, 0);
    auto* sysexData = eventStorage.data() + header + count * eventSize;

    auto* events = reinterpret_cast<VstEvents*> (eventStorage.data());
    events->numEvents = (int) count;

    for (size_t i = 0; i < count; ++i)
    {
        auto* slot = eventStorage.data() + header + i * eventSize;
        const auto& entry = entries[i];

        switch (entry.kind)
        {
            case EventEntry::Kind::null:
                // The entry is still counted in numEvents, so the plug-in meets a null pointer
                // inside the list. Its slot stays unused.
                events->events[i] = nullptr;
                break;

            case EventEntry::Kind::sysexWithoutData:
            {
                auto* sysex = reinterpret_cast<VstMidiSysexEvent*> (slot);
                sysex->type = kVstSysExType;
                sysex->byteSize = (int) sizeof (VstMidiSysexEvent);
                sysex->deltaFrames = (int) entry.midi.frame;
                // Length and pointer disagree here: 16 bytes are announced with no data behind
                // them, to see how the plug-in copes.
                sysex->dumpBytes = 16;
                sysex->sysexDump = nullptr;
                events->events[i] = reinterpret_cast<VstEvent*> (sysex);
                break;
            }

            case EventEntry::Kind::sysex:
            {
                auto* sysex = reinterpret_cast<VstMidiSysexEvent*> (slot);
                sysex->type = kVstSysExType;
                sysex->byteSize = (int) sizeof (VstMidiSysexEvent);
                sysex->deltaFrames = (int) entry.midi.frame;
                sysex->dumpBytes = (int) entry.sysexBytes.size();
                std::memcpy (sysexData, entry.sysexBytes.data(), entry.sysexBytes.size());
                sysex->sysexDump = reinterpret_cast<char*> (sysexData);
                // Moves on to the next SysEx entry's bytes. The sum above counts the same kind of
                // entry, so a kind that copies data here has to be added there as well.
                sysexData += entry.sysexBytes.size();
                events->events[i] = reinterpret_cast<VstEvent*> (sysex);
                break;
            }

            case EventEntry::Kind::midi:
            {
                auto* midi = reinterpret_cast<VstMidiEvent*> (slot);
                midi->type = kVstMidiType;
                midi->byteSize = (int) sizeof (VstMidiEvent);
                midi->deltaFrames = (int) entry.midi.frame;
                std::memcpy (midi->midiData, entry.midi.bytes, 3);
                events->events[i] = reinterpret_cast<VstEvent*> (midi);
                break;
            }
        }
    }

    return dispatch (effProcessEvents, 0, 0, events);
}

// Passes no list at all, whereas sendEvents without entries passes a list that counts zero.
intptr_t Plugin::sendNullEventList()
{
    return dispatch (effProcessEvents, 0, 0, nullptr);
}

// Sends a list whose count is whatever the caller says, negative or large, while the storage is
// just the bare struct with its pointers null.
intptr_t Plugin::sendEventListClaiming (int numEvents)
{
    eventStorage.assign (sizeof (VstEvents), 0);
    auto* events = reinterpret_cast<VstEvents*> (eventStorage.data());
    events->numEvents = numEvents;
    return dispatch (effProcessEvents, 0, 0, events);
}

// False means the plug-in has no such function and the outputs are untouched. This looks at the
// function pointer, while offersDoubleReplacing looks at the flag, so a test can compare the two.
bool Plugin::processDoubleReplacing (double** inputs, double** outputs, int numFrames)
{
    if (effect->processDoubleReplacing == nullptr)
        return false;

    if (watchdog == nullptr)
    {
        effect->processDoubleReplacing (effect, inputs, outputs, numFrames);
        return true;
    }

    const auto step = watchdog->watch ("the plug-in's processDoubleReplacing", std::chrono::milliseconds (stepLimitMilliseconds));
    effect->processDoubleReplacing (effect, inputs, outputs, numFrames);
    return true;
}

bool Plugin::offersDoubleReplacing() const
{
    return (effect->flags & effFlagsCanDoubleReplacing) != 0;
}

void Plugin::processReplacing (float** inputs, float** outputs, int numFrames)
{
    if (watchdog == nullptr)
        return effect->processReplacing (effect, inputs, outputs, numFrames);

    const auto step = watchdog->watch ("the plug-in's processReplacing", std::chrono::milliseconds (stepLimitMilliseconds));
    effect->processReplacing (effect, inputs, outputs, numFrames);
}

// Gives the channel count of the arrangement in force. If the plug-in answers 0 or hands back no
// output arrangement, its full number of outputs is used. The arrangement stays the plug-in's
// property and is just read.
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

// Parameter access goes straight through the effect's function pointers, not through dispatch, so
// the watchdog doesn't time it.
float Plugin::getParameter (int index) { return effect->getParameter (effect, index); }
void Plugin::setParameter (int index, float value) { effect->setParameter (effect, index, value); }

bool Plugin::setParameterFromText (int index, const std::string& text)
{
    // The cast is needed because dispatch takes a plain pointer for both directions; with this
    // opcode the text is input.
    return dispatch (effString2Parameter, index, 0, const_cast<char*> (text.c_str())) != 0;
}
std::string Plugin::getParameterName (int index) { return dispatchString (effGetParamName, index); }
std::string Plugin::getParameterLabel (int index) { return dispatchString (effGetParamLabel, index); }
std::string Plugin::getParameterDisplay (int index) { return dispatchString (effGetParamDisplay, index); }

// Index 0 asks for the whole bank rather than a single program, and setChunk sends the same, so a
// chunk read here fits there.
std::vector<uint8_t> Plugin::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    // Copied at once, because the memory belongs to the plug-in, which may reuse or free it later.
    return { bytes, bytes + size };
}

void Plugin::setChunk (const std::vector<uint8_t>& chunk)
{
    // The plug-in reads the chunk during the call and keeps no pointer to it.
    auto copy = chunk;
    // The plug-in gets the copy because the pointer isn't const: anything it writes there misses
    // the caller's chunk. An empty chunk goes out as size 0 with a null pointer.
    dispatch (effSetChunk, 0, (intptr_t) copy.size(), copy.empty() ? nullptr : copy.data());
}

// By the format's convention 1 is yes, -1 is no and 0 is don't know.
int Plugin::canDo (const char* what)
{
    return (int) dispatch (effCanDo, 0, 0, const_cast<char*> (what));
}

// Turns each note into a note-on and a note-off on the first MIDI channel, with frames counted
// from the start of the render, sorted by time.
std::vector<MidiEvent> notesToMidi (const std::vector<Note>& notes, double sampleRate)
{
    std::vector<MidiEvent> events;

    for (const auto& note : notes)
    {
        const auto start = (int64_t) std::llround (note.startSeconds * sampleRate);
        // Rounded from the absolute end time, so rounding the start doesn't shift the end. At
        // 44100 Hz a note from 0.5 s lasting 0.25 s runs from frame 22050 to 33075.
        const auto end = (int64_t) std::llround ((note.startSeconds + note.lengthSeconds) * sampleRate);
        // MIDI data bytes have seven bits, so larger values wrap: 128 becomes 0. For the velocity
        // below, 0 in a note-on means note-off to a receiver.
        const auto key = (uint8_t) (note.note & 0x7f);
        events.push_back ({ start, { 0x90, key, (uint8_t) (note.velocity & 0x7f) } });
        // A negative length would put the note-off before its note-on; the maximum brings it to
        // the same frame.
        events.push_back ({ std::max (end, start), { 0x80, key, 0 } });
    }

    // Must be stable: at equal frames the order of insertion decides. A zero-length note keeps its
    // on before its off, and when one note ends where a later one in the list starts on the same
    // key, the off comes first and the new note isn't cut.
    std::stable_sort (events.begin(), events.end(),
                      [] (const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
    return events;
}

namespace
{
// The loop behind render and processEffect. midi must be sorted by frame. Null inputs mean a
// render without audio input, for which an empty input arrangement is proposed.
std::vector<std::vector<float>> runBlocks (Plugin& plugin, const RenderSettings& settings,
                                           const std::vector<MidiEvent>& midi,
                                           const std::vector<std::vector<float>>* inputs)
{
    // All settings are made before resume, because plug-ins commonly prepare their buffers for
    // rate and block size when they are switched on.
    plugin.setSampleRate (settings.sampleRate);
    plugin.setBlockSize (settings.blockSize);
    const int numInputs = inputs != nullptr ? plugin.getNumInputs() : 0;
    plugin.setSpeakerArrangement (numInputs, settings.numOutputs);

    for (const auto& parameter : settings.parameters)
        plugin.setParameter (parameter.index, parameter.value);

    plugin.resume();

    const auto totalFrames = (int64_t) std::llround (settings.seconds * settings.sampleRate);
    const int numOutputs = plugin.getNumOutputs();
    // Each output is allocated at full length, and the plug-in writes straight into it, block
    // after block.
    std::vector<std::vector<float>> outputs ((size_t) numOutputs, std::vector<float> ((size_t) totalFrames, 0.0f));
    std::vector<std::vector<float>> silence ((size_t) std::max (numInputs, 0), std::vector<float> ((size_t) settings.blockSize, 0.0f));
    std::vector<float*> outputPointers ((size_t) std::max (numOutputs, 1));
    std::vector<float*> inputPointers ((size_t) std::max (numInputs, 1));

    size_t nextEvent = 0;
    for (int64_t start = 0; start < totalFrames; start += settings.blockSize)
    {
        // The last block may be shorter: 1000 frames in blocks of 512 give 512 and 488. Without
        // this the plug-in would write past the end of the outputs.
        const int frames = (int) std::min<int64_t> (settings.blockSize, totalFrames - start);

        std::vector<MidiEvent> blockEvents;
        // Stops at the first event of a later block, which is why the order matters. With blocks
        // of 512, an event at frame 600 goes to the block starting at 512 with frame 88. A
        // negative frame is raised to 0, and events at or after the end of the render are never
        // sent.
        for (; nextEvent < midi.size() && midi[nextEvent].frame < start + frames; ++nextEvent)
        {
            auto event = midi[nextEvent];
            event.frame = std::max<int64_t> (0, event.frame - start);
            blockEvents.push_back (event);
        }

        // Runs before this block's MIDI is sent, so a change made here is in place when the
        // plug-in gets its events. start is the absolute frame.
        if (settings.beforeEachBlock != nullptr)
            settings.beforeEachBlock (plugin, start);

        if (! blockEvents.empty())
            plugin.sendMidi (blockEvents);

        for (int c = 0; c < numOutputs; ++c)
            outputPointers[(size_t) c] = outputs[(size_t) c].data() + start;

        for (int c = 0; c < numInputs; ++c)
        {
            // When there are fewer sources than plug-in inputs, the last one is repeated: a mono
            // source feeds both inputs of a stereo effect.
            const auto& source = (*inputs)[(size_t) std::min<int> (c, (int) inputs->size() - 1)];
            auto& scratch = silence[(size_t) c];
            // The scratch buffer is refilled in each block, with zeros past the end of the source.
            // The render can thus outlast the input and catch the effect's tail.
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
    // An effect with 8 outputs and a stereo arrangement returns 2 channels.
    outputs.resize ((size_t) std::max (activeOutputs, 0));
    return outputs;
}
} // namespace

// The extra events' frames count from the start of the render, like those of the notes. At equal
// frames the notes' events come first, since the extra ones are appended and the sort is stable.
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

// Adds the surrounding quotes and escapes what JSON forbids inside them. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is.
std::string jsonQuote (const std::string& text)
{
    std::string result = "\"";
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and fall into
    // the control character branch below.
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

namespace
{
std::string jsonString (const std::string& text) { return jsonQuote (text); }

// Spells an id as its four bytes, highest first: 0x41626364 gives "Abcd". A byte outside printable
// ASCII becomes a question mark.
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

std::string jsonPins (const std::vector<PinProperties>& pins)
{
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < pins.size(); ++i)
    {
        const auto& pin = pins[i];
        out << (i > 0 ? "," : "") << "\n    { \"index\": " << i << ", \"label\": " << jsonString (pin.label)
            << ", \"shortLabel\": " << jsonString (pin.shortLabel) << ", \"flags\": " << pin.flags
            << ", \"active\": " << jsonBool (pin.isActive) << ", \"stereo\": " << jsonBool (pin.isStereo)
            << ", \"usesSpeaker\": " << jsonBool (pin.usesSpeaker)
            << ", \"arrangement\": " << pin.arrangementType << " }";
    }
    out << (pins.empty() ? "]" : "\n  ]");
    return out.str();
}

// Opcodes as keys, each with the number of calls.
std::string jsonCallCounts (const std::map<int, int>& counts)
{
    std::ostringstream out;
    out << "{";
    // A map has no positions to test, so this flag decides about the comma. The map also puts the
    // opcodes in ascending order.
    bool first = true;
    for (const auto& [opcode, count] : counts)
    {
        // The opcode is quoted because JSON allows only strings as keys.
        out << (first ? " " : ", ") << "\"" << opcode << "\": " << count;
        first = false;
    }
    out << (counts.empty() ? "}" : " }");
    return out.str();
}
} // namespace

// Writes the fields by hand in a fixed order, with all text from the plug-in going through
// jsonString. A new field needs its own comma and line end here.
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
        << "  \"midiInputChannels\": " << info.numMidiInputChannels << ",\n"
        << "  \"midiOutputChannels\": " << info.numMidiOutputChannels << ",\n"
        << "  \"tailSize\": " << info.tailSize << ",\n"
        << "  \"keysRequired\": " << info.keysRequired << ",\n"
        << "  \"inputs\": " << info.numInputs << ",\n"
        << "  \"outputs\": " << info.numOutputs << ",\n"
        << "  \"initialDelay\": " << info.initialDelay << ",\n"
        << "  \"inputPins\": " << jsonPins (info.inputPins) << ",\n"
        << "  \"outputPins\": " << jsonPins (info.outputPins) << ",\n"
        << "  \"hostCalls\": " << jsonCallCounts (info.hostCallCounts) << ",\n"
        << "  \"programs\": [";

    for (size_t i = 0; i < info.programNames.size(); ++i)
        out << (i > 0 ? ", " : "") << jsonString (info.programNames[i]);

    out << "],\n  \"parameters\": [";
    for (size_t i = 0; i < info.parameters.size(); ++i)
    {
        // The value is printed with the stream's default six significant digits, so 0.123456789
        // appears as 0.123457.
        const auto& p = info.parameters[i];
        out << (i > 0 ? "," : "") << "\n    { \"index\": " << i << ", \"name\": " << jsonString (p.name)
            << ", \"label\": " << jsonString (p.label) << ", \"display\": " << jsonString (p.display)
            << ", \"value\": " << p.value << " }";
    }
    out << (info.parameters.empty() ? "]" : "\n  ]") << "\n}\n";
    return out.str();
}

} // namespace vsthost
