/*
 * Trims glibc's free heap memory, requesting no padding at the top.
 */
#include "core/plugin/FreedMemory.h"

#include <malloc.h>

void returnFreedMemoryToTheSystem()
{
    malloc_trim (0);
}
