// Command-line front end of the test host:
//   lullwick-vsthost info PLUGIN
//   lullwick-vsthost render PLUGIN OUT.wav [options] NOTE:VELOCITY:START:LENGTH ...
// Options: --rate HZ, --block FRAMES, --mono, --seconds S, --param INDEX=VALUE.

#include "VstHost.h"
#include "WavWriter.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
int usage()
{
    std::cerr << "usage: lullwick-vsthost info PLUGIN\n"
                 "       lullwick-vsthost render PLUGIN OUT.wav [--rate HZ] [--block FRAMES] [--mono]\n"
                 "                        [--seconds S] [--param INDEX=VALUE]... NOTE:VELOCITY:START:LENGTH...\n";
    return 2;
}

bool parseNote (const std::string& text, vsthost::Note& note)
{
    return std::sscanf (text.c_str(), "%d:%d:%lf:%lf", &note.note, &note.velocity,
                        &note.startSeconds, &note.lengthSeconds) == 4;
}

bool parseParameter (const std::string& text, vsthost::ParameterValue& parameter)
{
    return std::sscanf (text.c_str(), "%d=%f", &parameter.index, &parameter.value) == 2;
}

int render (vsthost::Plugin& plugin, int argc, char** argv)
{
    vsthost::RenderSettings settings;
    std::vector<vsthost::Note> notes;
    double lastNoteEnd = 0.0;
    bool secondsGiven = false;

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
            vsthost::Note note;
            if (! parseNote (argument, note))
                return usage();
            notes.push_back (note);
            lastNoteEnd = std::max (lastNoteEnd, note.startSeconds + note.lengthSeconds);
        }
    }

    if (settings.sampleRate <= 0 || settings.blockSize <= 0 || settings.seconds < 0)
        return usage();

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
    if (command != "info" && ! (command == "render" && argc >= 4))
        return usage();

    std::string error;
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

    return render (*plugin, argc, argv);
}
