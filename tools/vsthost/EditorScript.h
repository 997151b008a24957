#pragma once

// The commands of the test host's editor mode, one a line, run in order on
// an open editor session. What they report is written one JSON object a line.

#include <iosfwd>
#include <string>
#include <vector>

namespace vsthost
{

class EditorSession;

class EditorScript
{
public:
    /** Adds the commands of text, one a line; '#' starts a comment. False,
        with error naming the line, at the first that does not parse. */
    bool parse (std::istream& text, const std::string& sourceName, std::string& error);

    /** Adds one command; where names it in errors. */
    bool add (const std::string& line, const std::string& where, std::string& error);

    bool isEmpty() const { return commands.empty(); }

    /** Runs the commands in order; stops at the first that fails. */
    bool run (EditorSession& session, std::ostream& out, std::string& error) const;

    /** The command list, for the usage text. */
    static const char* describeCommands();

private:
    struct Command
    {
        std::string verb;
        std::vector<std::string> arguments;
        std::string where;
    };

    bool runCommand (const Command& command, EditorSession& session, std::ostream& out, std::string& error) const;

    std::vector<Command> commands;
};

} // namespace vsthost
