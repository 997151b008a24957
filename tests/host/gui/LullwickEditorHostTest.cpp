// The built plug-in's window, opened by the test host in a real X window as
// a Linux DAW opens it: what it shows, what its comb plays, what its
// controls tell the host, and its zoom and minified layout.

#include "EditorGroup.h"
#include "EditorHostFixture.h"
#include "MallocTrimCounter.h"
#include "PrivateOpt.h"
#include "tests/host/AudioAnalysis.h"
#include "tools/artgen/TineGeometry.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
constexpr int volumeIndex = 4;
constexpr int roomIndex = 0;

/** The machine-wide data folder the plug-in reads its pictures from and
    keeps its settings in is /opt. The tests give their process a private
    /opt of their own, holding the freshly built archive, so they neither
    need the installed plug-in folder nor change it. */
class PrivateDataFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("lullwick-opt-" + std::to_string (::getpid()));
        fs::create_directories (appdataFolder());
        installArchive();

        // The plug-in looks in the user's own data folder first, and keeps
        // its settings in the user's configuration folder where /opt is not
        // writable: the tests point both at scratch folders, empty unless a
        // test fills them.
        userDataHome = fs::temp_directory_path() / ("lullwick-user-data-" + std::to_string (::getpid()));
        fs::create_directories (userDataHome);
        ::setenv ("XDG_DATA_HOME", userDataHome.c_str(), 1);
        userConfigHome = fs::temp_directory_path() / ("lullwick-user-config-" + std::to_string (::getpid()));
        fs::create_directories (userConfigHome);
        ::setenv ("XDG_CONFIG_HOME", userConfigHome.c_str(), 1);

        ready = vsthost::bindPrivateOpt (root);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all (root, ignored);
        fs::remove_all (userDataHome, ignored);
        fs::remove_all (userConfigHome, ignored);
    }

    static fs::path productFolder() { return "/opt/Tarnholm/Lullwick"; }
    static fs::path archivePath() { return productFolder() / "appdata" / "Assets.tha"; }
    static fs::path settingsPath() { return productFolder() / "Lullwick.settings"; }

    static void installArchive()
    {
        std::error_code ignored;
        fs::create_directories (ready ? archivePath().parent_path() : appdataFolder(), ignored);
        fs::copy_file (LULLWICK_ARTWORK_ARCHIVE, (ready ? archivePath() : appdataFolder() / "Assets.tha"),
                       fs::copy_options::overwrite_existing, ignored);
    }

    static fs::path userArchivePath() { return userDataHome / "Tarnholm" / "Lullwick" / "appdata" / "Assets.tha"; }
    static fs::path userSettingsPath() { return userConfigHome / "Tarnholm" / "Lullwick" / "Lullwick.settings"; }

    static void clearUserData()
    {
        std::error_code ignored;
        fs::remove_all (userDataHome / "Tarnholm", ignored);
        fs::remove_all (userConfigHome / "Tarnholm", ignored);
    }

    static inline bool ready = false;

private:
    static fs::path appdataFolder() { return root / "Tarnholm" / "Lullwick" / "appdata"; }

    static inline fs::path root;
    static inline fs::path userDataHome;
    static inline fs::path userConfigHome;
};

/** The private /opt read-only while this lives, as /opt is to an ordinary
    user: nothing can be made in it. */
class ScopedReadOnlyOpt
{
public:
    ScopedReadOnlyOpt() : readOnly (::mount (nullptr, "/opt", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {}
    ~ScopedReadOnlyOpt()
    {
        if (readOnly)
            ::mount (nullptr, "/opt", nullptr, MS_REMOUNT | MS_BIND, nullptr);
    }

    ScopedReadOnlyOpt (const ScopedReadOnlyOpt&) = delete;
    ScopedReadOnlyOpt& operator= (const ScopedReadOnlyOpt&) = delete;

    const bool readOnly;
};

const auto* const privateDataFolder = ::testing::AddGlobalTestEnvironment (new PrivateDataFolder);

bool displayOffersOpenGL()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    int opcode = 0, event = 0, error = 0;
    const bool glx = XQueryExtension (display, "GLX", &opcode, &event, &error) != 0;
    XCloseDisplay (display);
    return glx;
}

/** The windows the plug-in put inside its own: the framework draws OpenGL
    into a child window, and draws in software straight into its own. */
int countChildWindows (unsigned long window)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    const bool queried = XQueryTree (display, (Window) window, &root, &parent, &children, &count) != 0;
    if (children != nullptr)
        XFree (children);
    XCloseDisplay (display);
    return queried ? (int) count : -1;
}

/** Sets the renderer override for the plug-in loaded into this process,
    and takes it away again. */
class ScopedRendererOverride
{
public:
    explicit ScopedRendererOverride (const char* renderer) { ::setenv ("LULLWICK_RENDERER", renderer, 1); }
    ~ScopedRendererOverride() { ::unsetenv ("LULLWICK_RENDERER"); }
};

/** The share of pixels that differ by more than tolerance in some channel. */
double shareDiffering (const vsthost::RgbImage& a, const vsthost::RgbImage& b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixel (x, y), q = b.getPixel (x, y);
            if (std::abs (p.red - q.red) > tolerance || std::abs (p.green - q.green) > tolerance
                || std::abs (p.blue - q.blue) > tolerance)
                ++differing;
        }
    return (double) differing / (a.getWidth() * a.getHeight());
}

/** The middle of tine i's metal, at a height every tine reaches, in window
    pixels of the normal layout. */
std::pair<int, int> tinePoint (int i)
{
    return { (int) ((TineGeometry::bodyLeft (i) + TineGeometry::bodyRight (i)) / 2.0f), 215 };
}

int tineOfNote (int note) { return note - NoteRange::lowestNote; }

/** True when some pixel differs between the two pictures inside the box. */
bool differsIn (const vsthost::RgbImage& a, const vsthost::RgbImage& b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.getPixel (x, y) != b.getPixel (x, y))
                return true;
    return false;
}

class LullwickEditor : public EditorHostTest
{
protected:
    void SetUp() override
    {
        EditorHostTest::SetUp();
        if (IsSkipped())
            return;
        if (! PrivateDataFolder::ready)
            GTEST_SKIP() << "no private mount namespace for the data folder here";

        std::error_code ignored;
        fs::remove (PrivateDataFolder::settingsPath(), ignored);
        PrivateDataFolder::installArchive();
        PrivateDataFolder::clearUserData();
    }

    vsthost::EditorSession* open()
    {
        vsthost::EditorOptions options;
        options.audio.sampleRate = rate;
        return openEditor (options);
    }

    /** Opens the zoom list from its button and clicks its row (0 "75%" to
        5 "200%", 6 "Minify"), at the window's current zoom. */
    void chooseZoomRow (int row, double zoom = 1.0)
    {
        ASSERT_TRUE (editor->click ((int) (32 * zoom), (int) (17 * zoom)));
        ASSERT_TRUE (editor->idleFrames (4));
        ASSERT_TRUE (editor->click ((int) (65 * zoom), (int) ((30 + 26 * row + 13) * zoom)));
        ASSERT_TRUE (editor->idleFrames (6));
    }

    /** The audio since the last take, left channel, with a little more
        rendered first so the notes have time to sound. */
    std::vector<float> takeLeft (int settleMilliseconds)
    {
        EXPECT_TRUE (editor->idle (settleMilliseconds));
        auto audio = editor->takeAudio();
        return audio.empty() ? std::vector<float>() : audio[0];
    }

    /** The window's picture once something in the box differs from before,
        or after about two seconds of frames when nothing does. */
    vsthost::RgbImage waitForChange (const vsthost::RgbImage& before, int x0, int y0, int x1, int y1)
    {
        auto picture = before;
        for (int attempt = 0; attempt < 60 && ! differsIn (before, picture, x0, y0, x1, y1); ++attempt)
        {
            EXPECT_TRUE (editor->idleFrames (2));
            picture = editor->screenshot();
        }
        return picture;
    }

    /** Keeps a picture beside the test's other artefacts, to look at. */
    static void keepPicture (const vsthost::RgbImage& picture, const std::string& name)
    {
        std::string error;
        EXPECT_TRUE (picture.writePng (artifactPath (name), error)) << error;
    }

    static constexpr double rate = 44100.0;
};

/** The tests that may draw through OpenGL, on the display's own GL. The
    graphics driver and the framework's GLX code keep a few small
    allocations for good (the driver's strings, a visual list), which a
    leak check reports once the library has gone; the test list runs these
    without that one check. */
class LullwickEditorOnOpenGL : public LullwickEditor
{
};
} // namespace

TEST_F (LullwickEditor, OpensAtItsSizeShowingTheArtworkAndTheVersion)
{
    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().width, 880);
    EXPECT_EQ (editor->getEditorRect().height, 600);
    ASSERT_TRUE (editor->idleFrames (10));

    const auto picture = editor->screenshot();
    ASSERT_EQ (picture.getWidth(), 880);
    ASSERT_EQ (picture.getHeight(), 600);
    keepPicture (picture, "editor-opened.png");

    // The night-blue ground below the comb.
    const auto ground = picture.getPixel (300, 450);
    EXPECT_GT (ground.blue, ground.red + 60);
    EXPECT_GT (ground.blue, ground.green + 20);

    // Brushed steel on the tines: light and grey.
    for (int i : { 0, 33, 65 })
    {
        const auto [x, y] = tinePoint (i);
        const auto metal = picture.getPixel (x, y - 40);
        EXPECT_GT (metal.red, 100) << i;
        EXPECT_LT (std::abs (metal.red - metal.blue), 40) << i;
    }

    // The version label lightens the ground at the bottom right, clearly
    // enough to read.
    bool label = false;
    int brightest = 0;
    for (int y = 575; y < 595; ++y)
        for (int x = 820; x < 864; ++x)
        {
            label = label || picture.getPixel (x, y).red > ground.red + 20;
            brightest = std::max (brightest, (int) picture.getPixel (x, y).red);
        }
    EXPECT_TRUE (label);
    EXPECT_GT (brightest, 110);

    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AClickOnATineIsHeardAtItsPitch)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));
    editor->takeAudio();

    const auto [x, y] = tinePoint (tineOfNote (72));
    ASSERT_TRUE (editor->click (x, y));
    const auto left = takeLeft (900);

    const auto onsets = audiocheck::findOnsets (left, rate);
    ASSERT_EQ (onsets.size(), 1u);
    const double heard = audiocheck::strongestFrequencyNear (left, audiocheck::noteHz (72), rate,
                                                             onsets[0] + 2205, 22050);
    EXPECT_NEAR (heard, audiocheck::noteHz (72), 2.0);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AGlissandoPlaysTheTinesItCrossesInOrder)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));
    editor->takeAudio();

    // From the middle of note 41's tine to the middle of note 51's, slowly
    // enough (about 0.5 s a tine) that the strikes stand apart.
    const auto from = tinePoint (tineOfNote (41));
    const auto to = tinePoint (tineOfNote (51));
    ASSERT_TRUE (editor->drag (from.first, from.second, to.first, to.second, 300));
    const auto left = takeLeft (600);

    // The strikes bring the notes' fundamentals in one after the other:
    // walking through them in order, each note's fundamental grows across
    // a later strike than the last note's. (That no tine is struck twice is
    // checked on the comb itself, where the strikes can be counted exactly.)
    const auto onsets = audiocheck::findOnsets (left, rate);
    const auto span = (size_t) (0.25 * rate);
    const auto gainAcross = [&] (size_t onset, int note)
    {
        const double hz = audiocheck::noteHz (note);
        const size_t before = onset > span ? onset - span : 0;
        const double powerBefore = audiocheck::powerAt (left, before, onset - before, hz, rate);
        const double powerAfter = audiocheck::powerAt (left, onset + (size_t) (0.01 * rate), span, hz, rate);
        return powerAfter / (powerBefore + 1e-9);
    };

    std::string times;
    for (const auto onset : onsets)
        times += std::to_string ((int) (1000.0 * (double) onset / rate)) + " ms ";

    EXPECT_GE (onsets.size(), 11u) << "strikes at " << times;
    size_t next = 0;
    for (int note = 41; note <= 51; ++note)
    {
        while (next < onsets.size() && gainAcross (onsets[next], note) <= 2.0)
            ++next;
        EXPECT_LT (next, onsets.size()) << "note " << note << " never came in; strikes at " << times;
        ++next;
    }
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AQuickFlickStrikesEveryTineOnTheWay)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (10));
    const auto before = editor->screenshot();

    // Across twenty tines in four frames, 60 pixels and more between two
    // pointer events: every tine on the way starts ringing.
    const auto from = tinePoint (tineOfNote (41));
    const auto to = tinePoint (tineOfNote (60));
    ASSERT_TRUE (editor->drag (from.first, from.second, to.first, to.second, 4));
    ASSERT_TRUE (editor->idleFrames (3));
    const auto after = editor->screenshot();
    keepPicture (after, "editor-flick.png");

    const auto tineMoved = [&] (int note)
    {
        const int tine = tineOfNote (note);
        return differsIn (before, after, (int) TineGeometry::bodyLeft (tine), 40,
                          (int) std::ceil (TineGeometry::bodyRight (tine)), 232);
    };

    for (int note = 41; note <= 60; ++note)
        EXPECT_TRUE (tineMoved (note)) << "note " << note;

    for (int note : { 35, 70, 90 })
        EXPECT_FALSE (tineMoved (note)) << "note " << note;

    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AHostNoteMovesItsTine)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (10));
    const auto before = editor->screenshot();

    // The note reaches the window with the next audio block and the tick
    // after it: within a few frames, or a little later on a busy machine.
    editor->playNote (60, 100, 0.5);
    const int tine = tineOfNote (60);
    const int left = (int) TineGeometry::bodyLeft (tine) - 3, right = (int) TineGeometry::bodyRight (tine) + 3;
    const auto after = waitForChange (before, left, 40, right, 232);
    keepPicture (after, "editor-host-note.png");
    EXPECT_TRUE (differsIn (before, after, left, 40, right, 232));

    // The tines far from it stay still.
    const int far = tineOfNote (90);
    EXPECT_FALSE (differsIn (before, after, (int) TineGeometry::bodyLeft (far) + 1, 100,
                             (int) TineGeometry::bodyRight (far) - 1, 200));
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, DraggingTheVolumeKnobIsOneEditTheHostCanRead)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));

    ASSERT_TRUE (editor->drag (801, 80, 801, 40, 10));
    const auto automation = editor->getAutomation();
    ASSERT_GE (automation.size(), 3u);
    EXPECT_EQ (automation.front().type, vsthost::AutomationEvent::Type::beginEdit);
    EXPECT_EQ (automation.back().type, vsthost::AutomationEvent::Type::endEdit);

    float last = 0.0f;
    for (const auto& event : automation)
    {
        EXPECT_EQ (event.index, volumeIndex);
        if (event.type == vsthost::AutomationEvent::Type::value)
            last = event.value;
    }
    EXPECT_GT (last, 0.5f);
    EXPECT_FLOAT_EQ (plugin->getParameter (volumeIndex), last);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, TheHostsRoomChangeMovesTheRoomSwitch)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));
    const auto small = editor->screenshot();

    plugin->setParameter (roomIndex, 1.0f);
    const auto large = waitForChange (small, 537, 21, 634, 117);

    EXPECT_TRUE (differsIn (small, large, 537, 21, 634, 117));
    EXPECT_TRUE (editor->getAutomation().empty());
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, MinifyResizesTheWindowAndIsKeptInTheSettings)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));

    chooseZoomRow (6);
    ASSERT_FALSE (editor->getSizeRequests().empty());
    EXPECT_EQ (editor->getSizeRequests().back().width, 880);
    EXPECT_EQ (editor->getSizeRequests().back().height, 260);
    EXPECT_EQ (editor->getWindowSize().height, 260);
    EXPECT_TRUE (fs::exists (PrivateDataFolder::settingsPath()));
    EXPECT_TRUE (closeAndUnload());

    // A new window opens minified, and choosing Minify again restores it.
    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().height, 260);
    ASSERT_TRUE (editor->idleFrames (5));
    chooseZoomRow (6);
    EXPECT_EQ (editor->getWindowSize().height, 600);
    EXPECT_TRUE (closeAndUnload());

    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().height, 600);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AStoredZoomOpensTheWindowAtThatScale)
{
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));
    chooseZoomRow (3);   // "150%"
    EXPECT_TRUE (closeAndUnload());

    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().width, 1320);
    EXPECT_EQ (editor->getEditorRect().height, 900);
    ASSERT_TRUE (editor->idleFrames (5));
    chooseZoomRow (1, 1.5);   // back to "100%"
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, WithoutTheArchiveTheWindowOpensAndWorks)
{
    std::error_code ignored;
    fs::remove (PrivateDataFolder::archivePath(), ignored);

    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().width, 880);
    ASSERT_TRUE (editor->idleFrames (10));

    const auto picture = editor->screenshot();
    EXPECT_TRUE (isNear (picture.getPixel (300, 450), { 0x00, 0x44, 0x88 }, 2));

    ASSERT_TRUE (editor->drag (801, 80, 801, 40, 10));
    EXPECT_FALSE (editor->getAutomation().empty());
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AUsersOwnArchiveServesWhereTheMachineHasNone)
{
    // As an ordinary user's set-up leaves it: no archive under /opt, one in
    // the user's data folder.
    std::error_code error;
    fs::remove (PrivateDataFolder::archivePath(), error);
    fs::create_directories (PrivateDataFolder::userArchivePath().parent_path(), error);
    fs::copy_file (LULLWICK_ARTWORK_ARCHIVE, PrivateDataFolder::userArchivePath(), error);
    ASSERT_FALSE (error) << error.message();

    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (10));
    const auto picture = editor->screenshot();
    keepPicture (picture, "editor-user-archive.png");

    EXPECT_FALSE (isNear (picture.getPixel (300, 450), { 0x00, 0x44, 0x88 }, 2));
    const auto [x, y] = tinePoint (33);
    EXPECT_GT (picture.getPixel (x, y - 40).red, 100);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, AUserWhoCannotWriteOptKeepsTheZoomInTheirOwnConfiguration)
{
    // As an ordinary user's set-up leaves it on a machine without the
    // plug-in's folder under /opt, where the user cannot make it: the
    // pictures in the user's data folder.
    std::error_code error;
    fs::remove_all (PrivateDataFolder::productFolder().parent_path(), error);
    fs::create_directories (PrivateDataFolder::userArchivePath().parent_path(), error);
    fs::copy_file (LULLWICK_ARTWORK_ARCHIVE, PrivateDataFolder::userArchivePath(), error);
    ASSERT_FALSE (error) << error.message();
    const ScopedReadOnlyOpt readOnlyOpt;
    ASSERT_TRUE (readOnlyOpt.readOnly);

    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (5));
    chooseZoomRow (3);   // "150%"
    EXPECT_TRUE (closeAndUnload());
    EXPECT_TRUE (fs::is_regular_file (PrivateDataFolder::userSettingsPath()));

    // As after the host has been restarted.
    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (editor->getEditorRect().width, 1320);
    EXPECT_EQ (editor->getEditorRect().height, 900);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditor, OpensTwiceInOneProcess)
{
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE (open(), nullptr) << i;
        ASSERT_TRUE (editor->idleFrames (5));
        EXPECT_TRUE (closeAndUnload()) << i;
    }
}

TEST_F (LullwickEditor, AFloodOfNotesNeverHoldsTheHostsIdleCall)
{
    // Notes rendered as fast as an offline export renders them, up to three
    // in every block, while the host idles its windows every 16 ms. A frame
    // is slow under a sanitizer, yet it ends: an idle call that does not
    // return within the step limit ends the process, naming the call.
    vsthost::EditorOptions options;
    options.audio.sampleRate = rate;
    options.audioUnpaced = true;
    options.noteFlood = { 3, NoteRange::lowestNote, NoteRange::highestNote };
    options.maxRecordedSeconds = 0.5;
    options.stepLimitMilliseconds = 30000;

    for (const int windows : { 1, 3 })
    {
        vsthost::EditorGroup group;
        std::string error;
        ASSERT_TRUE (group.open (LULLWICK_PLUGIN_PATH, windows, options, error)) << error;

        // A few seconds of it, and the host's loop goes on making idle calls.
        const auto started = std::chrono::steady_clock::now();
        int frames = 0;
        while (frames < 30 || std::chrono::steady_clock::now() - started < std::chrono::seconds (3))
        {
            ASSERT_TRUE (group.idle (0)) << windows << " windows";
            ++frames;
        }

        for (auto* session : group.getSessions())
        {
            EXPECT_GE (session->takeIdleCallMilliseconds().size(), (size_t) frames) << windows << " windows";
            EXPECT_GT (session->getFramesRendered(), 0) << windows << " windows";
        }
        EXPECT_TRUE (group.close()) << windows << " windows";
    }
}

TEST_F (LullwickEditorOnOpenGL, KnowsWhetherTheDisplayOffersOpenGL)
{
    // Run once on a display with GLX and once without (see the test list);
    // the window opens and draws either way. Where GLX is offered it is
    // asked for, since the display's own rasteriser would not be chosen.
    const ScopedRendererOverride openGL ("opengl");
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (10));
    const auto picture = editor->screenshot();
    keepPicture (picture, displayOffersOpenGL() ? "editor-opengl.png" : "editor-software.png");
    EXPECT_GT (picture.getPixel (300, 450).blue, 100);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditorOnOpenGL, DrawsInSoftwareWhereOpenGLWouldRunOnTheCpu)
{
    // Xvfb's GLX is Mesa's llvmpipe: the window draws the same picture in
    // software, straight into its own window, and still plays.
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (20));
    EXPECT_EQ (countChildWindows (editor->getPluginWindowId()), 0);
    const auto software = editor->screenshot();
    keepPicture (software, "editor-software-chosen.png");

    editor->takeAudio();
    const auto [x, y] = tinePoint (tineOfNote (60));
    ASSERT_TRUE (editor->click (x, y));
    EXPECT_EQ (audiocheck::findOnsets (takeLeft (600), rate).size(), 1u);
    EXPECT_TRUE (closeAndUnload());

    if (! displayOffersOpenGL())
        return;

    const ScopedRendererOverride openGL ("opengl");
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (20));
    EXPECT_EQ (countChildWindows (editor->getPluginWindowId()), 1);
    const auto drawnByOpenGL = editor->screenshot();
    keepPicture (drawnByOpenGL, "editor-opengl-asked.png");

    // The two renderers sample the pictures a little differently at their
    // edges; everything else matches.
    ASSERT_EQ (drawnByOpenGL.getWidth(), software.getWidth());
    ASSERT_EQ (drawnByOpenGL.getHeight(), software.getHeight());
    EXPECT_LT (shareDiffering (software, drawnByOpenGL, 8), 0.01);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditorOnOpenGL, TheRendererCanBeForced)
{
    {
        const ScopedRendererOverride software ("software");
        ASSERT_NE (open(), nullptr);
        ASSERT_TRUE (editor->idleFrames (10));
        EXPECT_EQ (countChildWindows (editor->getPluginWindowId()), 0);
        EXPECT_TRUE (closeAndUnload());
    }

    // OpenGL where the display has GLX; without it a context would crash,
    // so the window draws in software whatever was asked.
    const ScopedRendererOverride openGL ("opengl");
    ASSERT_NE (open(), nullptr);
    ASSERT_TRUE (editor->idleFrames (10));
    EXPECT_EQ (countChildWindows (editor->getPluginWindowId()), displayOffersOpenGL() ? 1 : 0);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (LullwickEditorOnOpenGL, FreedMemoryGoesBackOnlyAfterAWindowDrawnThroughOpenGLAndNeverAtUnload)
{
    // The heap is the host's: handing its freed pages back at unload has
    // turned a host's own harmless read of freed memory into a crash at its
    // exit. Only a window drawn through OpenGL leaves enough in the arenas
    // of the driver's threads to be worth handing back once it has gone.
    struct Case
    {
        const char* renderer;
        bool trimsAfterTheWindow;
    };

    for (const auto& c : { Case { "software", false }, Case { "opengl", displayOffersOpenGL() } })
    {
        SCOPED_TRACE (c.renderer);
        const ScopedRendererOverride renderer (c.renderer);
        MallocTrimCounter::reset();

        ASSERT_NE (loadPlugin(), nullptr);
        ASSERT_NE (open(), nullptr);
        ASSERT_TRUE (editor->idleFrames (10));
        ASSERT_TRUE (editor->close());
        editor.reset();

        // The host idles on without a window; the plug-in hands back what it
        // will then.
        for (int i = 0; i < 10; ++i)
            plugin->editorIdle();
        const int trims = MallocTrimCounter::calls();
        EXPECT_EQ (trims > 0, c.trimsAfterTheWindow) << trims;

        plugin.reset();
        EXPECT_EQ (MallocTrimCounter::calls(), trims) << "at unload";
    }

    // Loaded and unloaded without a window at all.
    MallocTrimCounter::reset();
    ASSERT_NE (loadPlugin(), nullptr);
    plugin.reset();
    EXPECT_EQ (MallocTrimCounter::calls(), 0);
}

TEST_F (LullwickEditor, AWindowScaleThatIsNoSoundFactorIsIgnoredAndALaterGoodOneStillWorks)
{
    // How hosts set a window's scale: a vendor call with 'PreS', 'AeCs' and
    // the factor. Hosts send 1 to 4; the window takes none outside a sound
    // range, nor anything that is not a number.
    constexpr intptr_t presonus = 0x50726553, contentScale = 0x41654373;
    const auto setScale = [this] (float factor)
    {
        plugin->dispatch (effVendorSpecific, (int) presonus, contentScale, nullptr, factor);
        return editor->idleFrames (4);
    };
    const auto rectangle = [this]
    {
        int width = 0, height = 0;
        plugin->getEditorRect (width, height);
        return std::make_pair (width, height);
    };

    ASSERT_NE (open(), nullptr);
    const auto normal = rectangle();
    ASSERT_EQ (normal, std::make_pair (880, 600));

    for (const float factor : { 100.0f, 32.0f, 1.0e6f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), -2.0f, 1.0e-9f, 0.0f, 0.2f, 8.5f })
    {
        SCOPED_TRACE (factor);
        ASSERT_TRUE (setScale (factor));
        EXPECT_EQ (rectangle(), normal);
        ASSERT_TRUE (setScale (1.0f));
        EXPECT_EQ (rectangle(), normal);
    }

    ASSERT_TRUE (setScale (2.0f));
    EXPECT_EQ (rectangle(), std::make_pair (1760, 1200));
    ASSERT_TRUE (setScale (1.0f));
    EXPECT_EQ (rectangle(), normal);
    EXPECT_TRUE (closeAndUnload());
}
