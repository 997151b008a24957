#pragma once

/** Marks a component as the container of the tooltips shown for its
    descendants. Without one on the way up, a tooltip goes into the child of
    the top-level component that holds its target. */
class THTooltipParent
{
public:
    virtual ~THTooltipParent() = default;
};
