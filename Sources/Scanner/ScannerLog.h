#pragma once

class Logger;

// The writer of the scanner log, application name + "ScannerLogger.txt".
Logger* scannerLog();
