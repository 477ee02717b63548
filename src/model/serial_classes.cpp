#include "model/serial_classes.h"

void registerSerialClasses()
{
    // The element classes join this list, in their fixed order, as they are written.
}
