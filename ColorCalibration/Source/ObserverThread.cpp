/*
 * Supplies the out-of-line constructor, which sets no parent, and destructor.
 */
#include "ObserverThread.h"

ObserverThread::ObserverThread() : QThread(nullptr) {}

ObserverThread::~ObserverThread() = default;
