// The one test seam of the receipt's windows: a call made with each modal
// window (status, preview) once it is on screen and its event loop runs, so
// a test can read it and press its buttons. The program leaves it empty.
#pragma once

#include <functional>

class QDialog;

namespace tamarek {

using ReceiptWindowHook = std::function<void(QDialog*)>;

}  // namespace tamarek
