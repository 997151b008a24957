// A VST2 plug-in with the smallest editor that exercises the test host's
// editor mode: an X11 window in the host's window that fills with green from
// the left up to its one parameter's value. A left press at x begins a
// gesture and sets the value to x / width, a drag moves it, the release ends
// the gesture; a right click asks the host to grow the window by 100 × 50.
// While it has keyboard focus it shows a yellow square at its top left. Its
// audio is 0.5 on both channels while a note is held, else silence. Its
// second parameter, set above 0.5, makes the next effEditIdle hang.
//
// It records the threads it is called on; the tests read the record through
// fakeEditorCallsAgree().

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
constexpr int initialWidth = 320;
constexpr int initialHeight = 200;

// One per VSTPluginMain() call, with effect.object pointing back to it. The atomics are the fields
// that calls outside the editor's thread may touch, such as notesHeld while rendering.
struct FakeEditorPlugin
{
    AEffect effect {};
    audioMasterCallback host = nullptr;
    std::atomic<float> value { 0.0f };
    std::atomic<bool> hangInIdle { false };
    std::atomic<int> notesHeld { 0 };

    // Editor state: used on the host's editor thread only.
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    // ERect runs top, left, bottom, right, hence height before width. It outlives the editor
    // window, so a grown editor opens again at its grown size.
    ERect rect { 0, 0, initialHeight, initialWidth };
    bool dragging = false;
    bool focused = false;
    bool needsPaint = false;
};

// What the tests check: every editor call on one thread, audio on another.
std::atomic<bool> editorThreadKnown { false };
std::thread::id editorThread;
// Shared by all instances and never set back: one editor call on a thread other than the first
// one's settles the verdict for the rest of the process.
std::atomic<bool> editorCallsOnOneThread { true };
std::atomic<bool> audioOnEditorThread { false };
std::atomic<int> audioBlocks { 0 };

void noteEditorCall()
{
    if (! editorThreadKnown.exchange (true))
        editorThread = std::this_thread::get_id();
    else if (std::this_thread::get_id() != editorThread)
        editorCallsOnOneThread = false;
}

FakeEditorPlugin& pluginOf (AEffect* effect) { return *static_cast<FakeEditorPlugin*> (effect->object); }

int width (const FakeEditorPlugin& p) { return p.rect.right - p.rect.left; }
int height (const FakeEditorPlugin& p) { return p.rect.bottom - p.rect.top; }

unsigned long colour (const FakeEditorPlugin& p, unsigned r, unsigned g, unsigned b)
{
    XColor c {};
    // Scales 8 bits to X's 16: 255 * 257 is 65535, so full intensity stays full.
    c.red = (unsigned short) (r * 257);
    c.green = (unsigned short) (g * 257);
    c.blue = (unsigned short) (b * 257);
    XAllocColor (p.display, DefaultColormap (p.display, DefaultScreen (p.display)), &c);
    return c.pixel;
}

void paint (FakeEditorPlugin& p)
{
    // At value 0.5 and width 320 this is 160 pixels. The background is drawn over the whole window
    // first, so a falling value also clears the old green.
    const int filled = (int) (p.value.load() * (float) width (p));
    XSetForeground (p.display, p.gc, colour (p, 0, 40, 120));
    XFillRectangle (p.display, p.window, p.gc, 0, 0, (unsigned) width (p), (unsigned) height (p));
    XSetForeground (p.display, p.gc, colour (p, 0, 200, 0));
    if (filled > 0)
        XFillRectangle (p.display, p.window, p.gc, 0, 0, (unsigned) filled, (unsigned) height (p));
    if (p.focused)
    {
        XSetForeground (p.display, p.gc, colour (p, 255, 255, 0));
        XFillRectangle (p.display, p.window, p.gc, 0, 0, 10, 10);
    }
    XFlush (p.display);
    p.needsPaint = false;
}

void setValueFromMouse (FakeEditorPlugin& p, int x)
{
    // During a drag the pointer may leave the window: at width 320, x = -20 gives 0 and x = 400
    // gives 1.
    const float v = std::max (0.0f, std::min (1.0f, (float) x / (float) width (p)));
    // Stored before the host is told, so a getParameter() made from within the callback gives the
    // new value.
    p.value = v;
    p.host (&p.effect, audioMasterAutomate, 0, 0, nullptr, v);
    p.needsPaint = true;
}

// Painting is left to idleEditor() through needsPaint, so a burst of motion events costs one
// repaint, though the host hears of each value.
void handleEvent (FakeEditorPlugin& p, const XEvent& event)
{
    switch (event.type)
    {
        case Expose:
            p.needsPaint = true;
            break;
        case FocusIn:
        case FocusOut:
            p.focused = event.type == FocusIn;
            p.needsPaint = true;
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1)
            {
                p.dragging = true;
                p.host (&p.effect, audioMasterBeginEdit, 0, 0, nullptr, 0.0f);
                setValueFromMouse (p, event.xbutton.x);
            }
            else if (event.xbutton.button == Button3)
            {
                // From 320 by 200 this asks for 420 by 250. rect changes only once the host
                // answers non-zero, so a refusal leaves the window and the reported size as they
                // were.
                const int w = width (p) + 100, h = height (p) + 50;
                if (p.host (&p.effect, audioMasterSizeWindow, w, h, nullptr, 0.0f) != 0)
                {
                    p.rect.right = (short) w;
                    p.rect.bottom = (short) h;
                    XResizeWindow (p.display, p.window, (unsigned) w, (unsigned) h);
                    p.needsPaint = true;
                }
            }
            break;
        case MotionNotify:
            if (p.dragging)
                setValueFromMouse (p, event.xmotion.x);
            break;
        case ButtonRelease:
            // Testing dragging keeps a release with no press before it from ending a gesture that
            // never began.
            if (event.xbutton.button == Button1 && p.dragging)
            {
                setValueFromMouse (p, event.xbutton.x);
                p.dragging = false;
                p.host (&p.effect, audioMasterEndEdit, 0, 0, nullptr, 0.0f);
            }
            break;
        default:
            break;
    }
}

bool openEditor (FakeEditorPlugin& p, Window parent)
{
    // A connection of its own, apart from the host's. The parent's id works on it because window
    // ids hold across the whole server, so both must use the same display.
    p.display = XOpenDisplay (nullptr);
    if (p.display == nullptr)
        return false;

    const int screen = DefaultScreen (p.display);
    p.window = XCreateSimpleWindow (p.display, parent, 0, 0, (unsigned) width (p), (unsigned) height (p), 0,
                                    BlackPixel (p.display, screen), BlackPixel (p.display, screen));
    XSelectInput (p.display, p.window,
                  ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask);
    p.gc = XCreateGC (p.display, p.window, 0, nullptr);
    XMapWindow (p.display, p.window);
    XFlush (p.display);
    return true;
}

void closeEditor (FakeEditorPlugin& p)
{
    // Lets effClose call this as well, after effEditClose or with no editor ever opened.
    if (p.display == nullptr)
        return;

    XFreeGC (p.display, p.gc);
    XDestroyWindow (p.display, p.window);
    XCloseDisplay (p.display);
    p.display = nullptr;
}

void idleEditor (FakeEditorPlugin& p)
{
    if (p.display == nullptr)
        return;

    while (XPending (p.display) > 0)
    {
        XEvent event;
        XNextEvent (p.display, &event);
        handleEvent (p, event);
    }

    if (p.needsPaint)
        paint (p);
}

void countNotes (FakeEditorPlugin& p, const VstEvents* events)
{
    for (int i = 0; i < events->numEvents; ++i)
    {
        if (events->events[i]->type != kVstMidiType)
            continue;

        const auto* midi = reinterpret_cast<const VstMidiEvent*> (events->events[i]);
        // The mask drops the channel: 0x93 becomes 0x90. A note-on with velocity 0 counts as a
        // note-off, as MIDI has it. The count stops at 0, so a stray note-off cannot cancel out a
        // later note.
        const int status = midi->midiData[0] & 0xf0;
        if (status == 0x90 && midi->midiData[2] > 0)
            ++p.notesHeld;
        else if ((status == 0x80 || status == 0x90) && p.notesHeld > 0)
            --p.notesHeld;
    }
}

t_fstPtrInt dispatcher (AEffect* effect, int opcode, int index, t_fstPtrInt, void* ptr, float)
{
    auto& p = pluginOf (effect);

    switch (opcode)
    {
        case effEditGetRect:
            // The host gets a pointer into the plug-in itself, valid until effClose; reading
            // through it later shows a changed size.
            noteEditorCall();
            *static_cast<ERect**> (ptr) = &p.rect;
            return 1;
        case effEditOpen:
            noteEditorCall();
            return openEditor (p, (Window) ptr) ? 1 : 0;
        case effEditIdle:
            noteEditorCall();
            // The call is stuck here until setParameter() on another thread brings the second
            // parameter to 0.5 or below.
            while (p.hangInIdle)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            idleEditor (p);
            return 0;
        case effEditClose:
            noteEditorCall();
            closeEditor (p);
            return 0;
        case effProcessEvents:
            countNotes (p, static_cast<const VstEvents*> (ptr));
            return 1;
        case effGetParamName:
            std::strcpy (static_cast<char*> (ptr), index == 0 ? "Fill" : "Hang");
            return 0;
        case effClose:
            // The display pointer is lost with the object, so the editor must be closed first. The
            // AEffect is part of that object, so the host's pointer is dead after this.
            closeEditor (p);
            delete &p;
            return 1;
        default:
            return 0;
    }
}

void processReplacing (AEffect* effect, float**, float** outputs, int frames)
{
    auto& p = pluginOf (effect);
    if (editorThreadKnown && std::this_thread::get_id() == editorThread)
        audioOnEditorThread = true;
    ++audioBlocks;

    // Read once per block, so a block has one level throughout and a note change is heard from the
    // next block.
    const float level = p.notesHeld > 0 ? 0.5f : 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            outputs[c][i] = level;
}

void setParameter (AEffect* effect, int index, float v)
{
    // The host is not called back here, so its own changes do not return to it as automation.
    if (index == 0)
        pluginOf (effect).value = v;
    else
        pluginOf (effect).hangInIdle = v > 0.5f;
}

float getParameter (AEffect* effect, int index)
{
    return index == 0 ? pluginOf (effect).value.load() : 0.0f;
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    // effect is value-initialised, so what is not set below, numInputs among them, stays zero. The
    // host is handed the address of this member; effClose frees the whole object.
    auto* p = new FakeEditorPlugin();
    p->host = host;

    auto& e = p->effect;
    e.magic = kEffectMagic;
    e.dispatcher = &dispatcher;
    e.setParameter = &setParameter;
    e.getParameter = &getParameter;
    e.processReplacing = &processReplacing;
    e.numParams = 2;
    e.numOutputs = 2;
    e.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsIsSynth;
    e.uniqueID = CCONST ('F', 'a', 'k', 'e');
    e.object = p;
    return &e;
}

/** 1 when every editor call came on one thread and audio on another, and some audio was rendered. */
extern "C" __attribute__ ((visibility ("default"))) int fakeEditorCallsAgree()
{
    // Both sides must have run: before the first editor call or the first audio block the answer
    // is 0.
    return editorThreadKnown && editorCallsOnOneThread && ! audioOnEditorThread && audioBlocks > 0 ? 1 : 0;
}
