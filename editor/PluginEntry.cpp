#include "editor/LulloAudioProcessorEditor.h"

namespace
{
juce::AudioProcessorEditor* createLulloEditor (LulloAudioProcessor& processor)
{
    return new LulloAudioProcessorEditor (processor);
}
} // namespace

// The framework's plug-in wrapper asks here for each new instance. The
// processor learns how to make its window from this, the one place that
// knows both the processor and the editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LulloAudioProcessor (createLulloEditor);
}
