// Each suite's process initialises OLE on its one thread, as the program's start does.
#include <gtest/gtest.h>

#include "Handles.h"

int main(int argc, char** argv) {
    toolkit::OleInitialization ole;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
