#pragma once

/** Marks a component that keeps a background of its own (a popup): a render
    of an ancestor's background does not descend into it. */
class THBackgroundLayer
{
};
