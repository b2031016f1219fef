#pragma once

class QApplication;

// What every window of the program relies on: the look of the buttons, the icon and the
// names the desktop knows the program by.
void setUpApplication(QApplication& app);
