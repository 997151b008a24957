// Command-line front end of the test host:
//   lullwick-vsthost info PLUGIN
//   lullwick-vsthost render PLUGIN OUT.wav [options] NOTE:VELOCITY:START:LENGTH ...
//   lullwick-vsthost editor PLUGIN [options] [--script FILE] [COMMAND ...]
// The usage text lists the options and the editor's commands.

#include "EditorScript.h"
#include "EditorSession.h"
#include "VstHost.h"
#include "WavWriter.h"
#include "X11Display.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
// Prints to stderr, which keeps stdout for the reports, and returns exit status 2 so that a caller
// can end with return usage(). Status 2 marks a command line or script that cannot be understood,
// status 1 a failure to load, read, open, run or write.
int usage()
{
    std::cerr << "usage: lullwick-vsthost info PLUGIN\n"
                 "       lullwick-vsthost render PLUGIN OUT.wav [--rate HZ] [--block FRAMES] [--mono]\n"
                 "                        [--seconds S] [--param INDEX=VALUE]... NOTE:VELOCITY:START:LENGTH...\n"
                 "       lullwick-vsthost editor PLUGIN [--rate HZ] [--block FRAMES] [--mono] [--no-audio]\n"
                 "                        [--timeout MS] [--param INDEX=VALUE]... [--script FILE] [COMMAND]...\n"
                 "\n"
                 "info prints what a host learns of the plug-in as JSON. render plays notes (MIDI note, velocity,\n"
                 "start and length in seconds) and writes the output as a 32-bit float WAV file.\n"
                 "\n"
                 "editor opens the plug-in's editor in an X11 window on $DISPLAY, calls effEditIdle at 60 Hz and\n"
                 "renders audio meanwhile, then runs the commands of the script file (one a line, '#' comments)\n"
                 "and those given as arguments (each one argument: \"click 100 200\"), closes the editor and\n"
                 "unloads the plug-in. Coordinates are pixels of the plug-in's window. Each step has a time\n"
                 "limit (--timeout, 10000 ms): a plug-in call that overruns it aborts the host as hung.\n"
                 "Reports are printed one JSON object a line. Commands:\n"
              << vsthost::EditorScript::describeCommands();
    return 2;
}

// Succeeds only when sscanf converts all four fields: "60:100:0.5:1.5" gives note 60, velocity
// 100, start 0.5 and length 1.5, while "60:100" converts two and is refused. A refused text may
// leave note partly filled, so the caller must drop it.
bool parseNote (const std::string& text, vsthost::Note& note)
{
    return std::sscanf (text.c_str(), "%d:%d:%lf:%lf", &note.note, &note.velocity,
                        &note.startSeconds, &note.lengthSeconds) == 4;
}

// "3=0.25" gives index 3 and value 0.25. The field types must match the format: %f writes a float,
// where parseNote's doubles need %lf.
bool parseParameter (const std::string& text, vsthost::ParameterValue& parameter)
{
    return std::sscanf (text.c_str(), "%d=%f", &parameter.index, &parameter.value) == 2;
}

// Goes through the whole command line before opening the session, so a mistake there ends the run
// without an editor. The plug-in belongs to main and outlives the session.
int editor (vsthost::Plugin& plugin, int argc, char** argv)
{
    vsthost::EditorOptions options;
    vsthost::EditorScript script;
    std::string error;

    // Entries 0 to 2 are the program, the command and the plug-in, so options and commands start
    // at 3.
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // False for the last argument: an option that lacks its value then skips its own branch
        // and reaches the "--" test below, which answers with the usage text. Where there is a
        // value, ++i steps over it so that it is not read again as a command.
        const bool hasValue = i + 1 < argc;

        if (argument == "--mono")
            options.audio.numOutputs = 1;
        else if (argument == "--no-audio")
            options.renderAudio = false;
        else if (argument == "--rate" && hasValue)
            options.audio.sampleRate = std::atof (argv[++i]);
        else if (argument == "--block" && hasValue)
            options.audio.blockSize = std::atoi (argv[++i]);
        else if (argument == "--timeout" && hasValue)
            options.stepLimitMilliseconds = std::atoi (argv[++i]);
        else if (argument == "--param" && hasValue)
        {
            vsthost::ParameterValue parameter;
            if (! parseParameter (argv[++i], parameter))
                return usage();
            options.audio.parameters.push_back (parameter);
        }
        else if (argument == "--script" && hasValue)
        {
            const std::string path = argv[++i];
            std::ifstream file (path);
            if (! file)
            {
                std::cerr << "cannot read " << path << "\n";
                return 1;
            }
            if (! script.parse (file, path, error))
            {
                std::cerr << error << "\n";
                return 2;
            }
        }
        else if (argument.rfind ("--", 0) == 0)
            return usage();
        else if (! script.add (argument, "argument " + std::to_string (i), error))
        {
            std::cerr << error << "\n";
            return 2;
        }
    }

    // atof and atoi give 0 for text that is no number, so "--rate abc" is refused here along with
    // zero and negative values.
    if (options.audio.sampleRate <= 0 || options.audio.blockSize <= 0 || options.stepLimitMilliseconds <= 0)
        return usage();

    auto session = vsthost::EditorSession::open (plugin, options, error);
    if (session == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    const auto rect = session->getEditorRect();
    // std::endl flushes, so a reader on a pipe has this line even if a later step aborts the host.
    std::cout << "{ \"editor\": { \"width\": " << rect.width << ", \"height\": " << rect.height
              << ", \"openMilliseconds\": " << session->getOpenMilliseconds() << " } }" << std::endl;

    // A failed script does not return yet: the session is still closed and the X errors reported
    // before error is printed and the status becomes 1.
    const bool ran = script.run (*session, std::cout, error);
    // Closes the session before the count is read, so X errors raised while closing are included.
    session.reset();

    std::cout << "{ \"closed\": true, \"xErrors\": " << vsthost::X11Display::getErrorCount() << " }" << std::endl;
    for (const auto& line : vsthost::X11Display::getRecentErrors())
        std::cerr << "X error: " << line << "\n";
    if (! ran)
    {
        std::cerr << error << "\n";
        return 1;
    }

    return 0;
}

int render (vsthost::Plugin& plugin, int argc, char** argv)
{
    vsthost::RenderSettings settings;
    std::vector<vsthost::Note> notes;
    double lastNoteEnd = 0.0;
    bool secondsGiven = false;

    // Starts one later than in editor, because argv[3] is the output path.
    for (int i = 4; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;

        if (argument == "--mono")
            settings.numOutputs = 1;
        else if (argument == "--rate" && hasValue)
            settings.sampleRate = std::atof (argv[++i]);
        else if (argument == "--block" && hasValue)
            settings.blockSize = std::atoi (argv[++i]);
        else if (argument == "--seconds" && hasValue)
        {
            settings.seconds = std::atof (argv[++i]);
            secondsGiven = true;
        }
        else if (argument == "--param" && hasValue)
        {
            vsthost::ParameterValue parameter;
            if (! parseParameter (argv[++i], parameter))
                return usage();
            settings.parameters.push_back (parameter);
        }
        else
        {
            // Whatever matched no option must be a note, so a misspelled option, or one without
            // its value, fails to parse and brings up the usage text.
            vsthost::Note note;
            if (! parseNote (argument, note))
                return usage();
            notes.push_back (note);
            // Notes may come in any order, so this keeps the latest end, not the end of the last
            // note given.
            lastNoteEnd = std::max (lastNoteEnd, note.startSeconds + note.lengthSeconds);
        }
    }

    if (settings.sampleRate <= 0 || settings.blockSize <= 0 || settings.seconds < 0)
        return usage();

    // Without --seconds the length follows the notes, plus one second: a note at 0.5 lasting 1.5
    // ends at 2.0 and gives 3.0 seconds; no notes at all give 1.0.
    if (! secondsGiven)
        settings.seconds = lastNoteEnd + 1.0;

    const auto output = vsthost::render (plugin, settings, notes);
    if (! vsthost::writeFloatWav (argv[3], output, settings.sampleRate))
    {
        std::cerr << "cannot write " << argv[3] << "\n";
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return usage();

    const std::string command = argv[1];
    // Settled before loading, so a mistyped command runs no plug-in code. render also needs
    // argv[3], which it reads without a check of its own.
    if (command != "info" && command != "editor" && ! (command == "render" && argc >= 4))
        return usage();

    std::string error;
    // Held until main returns; editor and render only borrow the plug-in by reference.
    auto plugin = vsthost::Plugin::load (argv[2], error);
    if (plugin == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    if (command == "info")
    {
        std::cout << vsthost::toJson (plugin->getInfo());
        return 0;
    }

    if (command == "editor")
        return editor (*plugin, argc, argv);

    return render (*plugin, argc, argv);
}
