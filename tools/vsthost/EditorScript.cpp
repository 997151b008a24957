/*
 * Reads a small line-based command language and plays it against an open editor session. add()
 * splits a line into words and checks them against the verbs table, so mistakes in verbs, argument
 * counts and number formats surface before anything runs. run() then executes the stored commands
 * in order and stops at the first failure, putting the command's source position in front of the
 * error. Results of the query commands go to the output stream as one JSON object per line.
 */
#include "EditorScript.h"
#include "EditorSession.h"
#include "WavWriter.h"

#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace vsthost
{
namespace
{
// Each argument's kind: i an integer, n a number, p a path. They are checked
// when the commands are read, before any editor opens.
struct Verb
{
    const char* name;
    // One letter per argument position, so its length is also the largest number of arguments.
    // "click" has "iii" with a minimum of 2, which makes the button optional.
    std::string kinds;
    size_t minArguments;
};

// A verb added here also needs a branch in runCommand(); without one it would pass the checks, do
// nothing and count as done. The help text in describeCommands() is separate and has to be changed
// along with it.
const Verb verbs[] = {
    { "wait", "i", 1 },       { "move", "ii", 2 },  { "click", "iii", 2 }, { "drag", "iiiii", 5 },
    { "screenshot", "p", 1 }, { "note", "iin", 3 }, { "set", "in", 2 },    { "get", "i", 1 },
    { "audio", "p", 1 },      { "automation", "", 0 }, { "size", "", 0 },  { "close", "", 0 },
};

const Verb* findVerb (const std::string& name)
{
    for (const auto& verb : verbs)
        if (name == verb.name)
            return &verb;
    return nullptr;
}

bool parseInt (const std::string& text, int& value)
{
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol (text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminating zero just as it
    // does after a good number. "12x" fails because the scan stops at the x. The range limit also
    // makes the narrowing to int lossless.
    if (text.empty() || *end != 0 || errno != 0 || parsed < -1000000 || parsed > 1000000)
        return false;
    value = (int) parsed;
    return true;
}

bool parseNumber (const std::string& text, double& value)
{
    errno = 0;
    char* end = nullptr;
    // Unlike parseInt(), this writes value even when the text is rejected, so a caller must look
    // at the result before using it.
    value = std::strtod (text.c_str(), &end);
    return ! text.empty() && *end == 0 && errno == 0;
}

const char* automationTypeName (AutomationEvent::Type type)
{
    switch (type)
    {
        case AutomationEvent::Type::beginEdit: return "begin";
        case AutomationEvent::Type::value: return "value";
        case AutomationEvent::Type::endEdit: return "end";
    }
    return "";
}
} // namespace

const char* EditorScript::describeCommands()
{
    return "  wait MS                   run the editor for MS milliseconds (idle at 60 Hz, audio rendering)\n"
           "  move X Y                  move the mouse to (X, Y) in the plug-in's window\n"
           "  click X Y [BUTTON]        click there (1 left, 2 middle, 3 right, 4 and 5 wheel)\n"
           "  drag X1 Y1 X2 Y2 STEPS    press at (X1, Y1), move in STEPS steps of a frame each, release at (X2, Y2)\n"
           "  screenshot FILE.png       save a picture of the plug-in's window\n"
           "  note NOTE VELOCITY SECONDS  the host plays a note, starting now\n"
           "  set INDEX VALUE           the host sets a parameter to a normalised value\n"
           "  get INDEX                 print the parameter's value and display text\n"
           "  audio FILE.wav            save the audio rendered since the opening or the last 'audio'\n"
           "  automation                print the gestures and values the plug-in reported so far\n"
           "  size                      print the host's window size and the plug-in's size requests\n"
           "  close                     close the editor (the end of the commands closes it too)\n";
}

bool EditorScript::parse (std::istream& text, const std::string& sourceName, std::string& error)
{
    std::string line;
    // Blank and comment lines are counted too, so the reported number matches the line in the
    // source. Commands read before a bad line stay in the list.
    for (int number = 1; std::getline (text, line); ++number)
        if (! add (line, sourceName + ":" + std::to_string (number), error))
            return false;
    return true;
}

bool EditorScript::add (const std::string& line, const std::string& where, std::string& error)
{
    // Without a '#', find() returns npos and the whole line is kept. The cut is made at the first
    // '#' wherever it stands, and words end at white space with no quoting, so a file name can
    // contain neither.
    std::istringstream words (line.substr (0, line.find ('#')));
    Command command;
    command.where = where;

    // A line with nothing before the comment is valid and adds no command.
    if (! (words >> command.verb))
        return true;

    for (std::string word; words >> word;)
        command.arguments.push_back (word);

    const auto* verb = findVerb (command.verb);
    if (verb == nullptr)
    {
        error = where + ": unknown command \"" + command.verb + "\"";
        return false;
    }

    // This check also guards the indexing that follows: kinds[i] in the loop below, and the fixed
    // argument positions that runCommand() reads.
    if (command.arguments.size() < verb->minArguments || command.arguments.size() > verb->kinds.size())
    {
        error = where + ": wrong number of arguments for " + command.verb;
        return false;
    }

    // The parsed values are thrown away; only the text is stored, and runCommand() parses it
    // again. Paths are accepted as they are.
    for (size_t i = 0; i < command.arguments.size(); ++i)
    {
        const auto& argument = command.arguments[i];
        int integer = 0;
        double number = 0.0;

        if (verb->kinds[i] == 'i' && ! parseInt (argument, integer))
        {
            error = where + ": \"" + argument + "\" is not a whole number";
            return false;
        }

        if (verb->kinds[i] == 'n' && ! parseNumber (argument, number))
        {
            error = where + ": \"" + argument + "\" is not a number";
            return false;
        }
    }

    commands.push_back (std::move (command));
    return true;
}

bool EditorScript::run (EditorSession& session, std::ostream& out, std::string& error) const
{
    for (const auto& command : commands)
        if (! runCommand (command, session, out, error))
        {
            // The finished message reads like "script:3: get: no parameter 99", where the last
            // part comes from runCommand().
            error = command.where + ": " + command.verb + ": " + error;
            return false;
        }
    return true;
}

bool EditorScript::runCommand (const Command& command, EditorSession& session, std::ostream& out, std::string& error) const
{
    const auto& verb = command.verb;
    const auto& a = command.arguments;
    // n runs parallel to a, with 0 where an argument is not an integer, so both share the same
    // positions. "note 60 100 0.5" gives 60, 100 and 0, and the duration is parsed separately from
    // a[2].
    std::vector<int> n;
    for (const auto& argument : a)
    {
        int value = 0;
        n.push_back (parseInt (argument, value) ? value : 0);
    }

    // Session calls that can fail leave their result here, and the end of the method fetches the
    // session's error for them. Branches with an error text of their own return at once, so that
    // it is not overwritten.
    bool done = true;

    if (verb == "wait")
        done = session.idle (n[0]);
    else if (verb == "move")
        done = session.mouseMove (n[0], n[1]);
    else if (verb == "click")
        done = session.click (n[0], n[1], a.size() > 2 ? n[2] : 1);
    else if (verb == "drag")
        done = session.drag (n[0], n[1], n[2], n[3], n[4]);
    else if (verb == "screenshot")
        done = session.saveScreenshot (a[0]);
    else if (verb == "note")
    {
        double seconds = 0.0;
        parseNumber (a[2], seconds);
        session.playNote (n[0], n[1], seconds);
    }
    else if (verb == "set" || verb == "get")
    {
        auto& plugin = session.getPlugin();
        // The index can be checked only now, because the parameter count comes from the loaded
        // plug-in and was not known when the line was read.
        if (n[0] < 0 || n[0] >= plugin.getNumParameters())
        {
            error = "no parameter " + a[0];
            return false;
        }

        if (verb == "set")
        {
            double value = 0.0;
            // The text passed this same parse in add(), so the result needs no second check.
            parseNumber (a[1], value);
            plugin.setParameter (n[0], (float) value);
        }
        else
        {
            out << "{ \"parameter\": " << n[0] << ", \"value\": " << plugin.getParameter (n[0])
                << ", \"display\": " << jsonQuote (plugin.getParameterDisplay (n[0])) << " }\n";
        }
    }
    else if (verb == "audio")
    {
        if (! writeFloatWav (a[0], session.takeAudio(), session.getSampleRate()))
        {
            error = "cannot write " + a[0];
            return false;
        }
    }
    else if (verb == "automation")
    {
        out << "{ \"automation\": [";
        const auto events = session.getAutomation();
        // The separator is written before each entry, a comma for all but the first, so no
        // trailing comma can break the JSON. An empty list closes directly as "[] }".
        for (size_t i = 0; i < events.size(); ++i)
        {
            out << (i > 0 ? ", " : " ") << "{ \"type\": \"" << automationTypeName (events[i].type)
                << "\", \"index\": " << events[i].index;
            // Begin and end gestures carry only the parameter index; a value is printed just for
            // the value events between them.
            if (events[i].type == AutomationEvent::Type::value)
                out << ", \"value\": " << events[i].value;
            out << " }";
        }
        out << (events.empty() ? "] }\n" : " ] }\n");
    }
    else if (verb == "size")
    {
        const auto size = session.getWindowSize();
        out << "{ \"window\": { \"width\": " << size.width << ", \"height\": " << size.height << " }, \"requests\": [";
        const auto requests = session.getSizeRequests();
        for (size_t i = 0; i < requests.size(); ++i)
            out << (i > 0 ? ", " : " ") << "{ \"width\": " << requests[i].width << ", \"height\": " << requests[i].height << " }";
        out << (requests.empty() ? "] }\n" : " ] }\n");
    }
    else if (verb == "close")
    {
        session.close();
    }

    if (! done)
        error = session.getLastError();
    return done;
}

} // namespace vsthost
