#include "ColorToolsLogger.h"

namespace Quvx {

ColorToolsLogger* ColorToolsLogger::getInstance()
{
    if (!_instance) {
        _instance = new ColorToolsLogger();
        for (int id = 0; id < StreamCount; ++id) {
            if (!_instance->addStream(id, QStringLiteral("ColorTools"))) {
                delete _instance;
                _instance = nullptr;
                return nullptr;
            }
        }
    }
    return dynamic_cast<ColorToolsLogger*>(_instance);
}

LogStream* ColorToolsLogger::getStream(int id)
{
    return MultiLogger::getStream(id);
}

}
