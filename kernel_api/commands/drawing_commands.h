#pragma once
// The kernel's drawing commands in the command container.

class ZRCommandContainer;

void RegisterDrawingCommands(ZRCommandContainer& container);
