#pragma once

class QApplication;

// What every window of the program relies on: the look of the buttons, the icon and the
// fonts the board names.
void setUpApplication(QApplication& app);
