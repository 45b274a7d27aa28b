// The documents open in the program's main window, in the order their windows were made.
#pragma once

#include <vector>

class iVktEdt_Document;

std::vector<iVktEdt_Document*> ProgramDocuments();
