#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's objects expect its message machinery to exist, as it does
// inside a host.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
