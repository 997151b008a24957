// The editor mode's commands are checked when read, before an editor opens.

#include "EditorScript.h"

#include <gtest/gtest.h>

#include <sstream>

TEST (EditorScript, ReadsCommandsAndNamesTheLineOfAMistake)
{
    struct Case
    {
        const char* line;
        const char* errorPart; // null when the line is accepted
    };

    // The same digits can pass or fail by command: set takes 0.5, but wait refuses 1.5. The eleven
    // digits after the last wait are a whole number, yet too large for a 32-bit int, and are
    // refused with the same message.
    const Case cases[] = {
        { "wait 100", nullptr },
        { "  click 10 20   # a comment", nullptr },
        { "click 10 20 3", nullptr },
        { "drag 1 2 3 4 8", nullptr },
        { "note 72 100 0.25", nullptr },
        { "set 4 0.5", nullptr },
        { "screenshot out/picture.png", nullptr },
        { "# only a comment", nullptr },
        { "", nullptr },
        { "automation", nullptr },
        { "jump 10", "unknown command \"jump\"" },
        { "click 10", "wrong number of arguments for click" },
        { "click 10 20 1 1", "wrong number of arguments for click" },
        { "wait 1.5", "\"1.5\" is not a whole number" },
        { "set 4 loud", "\"loud\" is not a number" },
        { "move 10 20px", "\"20px\" is not a whole number" },
        { "wait 99999999999", "is not a whole number" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        vsthost::EditorScript script;
        std::istringstream text (std::string ("wait 1\n") + c.line + "\n");
        std::string error;
        const bool parsed = script.parse (text, "script", error);

        EXPECT_EQ (parsed, c.errorPart == nullptr) << error;
        if (c.errorPart != nullptr)
        {
            EXPECT_NE (error.find (c.errorPart), std::string::npos) << error;
            // Searching backwards from position 0 can only match at the very start, so this checks
            // that the message begins with the script's name and line.
            EXPECT_EQ (error.rfind ("script:2: ", 0), 0u) << error;
        }
    }
}
