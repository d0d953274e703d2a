// "config.json" as the program loads it at start: read from the configuration folder, merged
// with the defaults, repaired, and written out again. Whatever the file holds, every known key
// comes out with a value of its kind.

#include "core/config_manager.h"
#include "core/utils/config_store.h"
#include "fuzz_support.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QString folder = fuzz::scratch_folder();
    {
        QFile file(QDir(folder).filePath(ConfigManager::config_file));
        if (!file.open(QIODevice::WriteOnly) || file.write(fuzz::bytes(data, size)) != qint64(size))
            return 0;
    }
    {
        ConfigManager manager(folder);
        Config config = manager.load_config();
        const Config &defaults = manager.defaults();
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            FUZZ_CHECK(
                    config_value_matches_kind(config.value(it.key()), config_kind_of(it.value())));
        validate_and_fix_config(config);
        for (auto it = config.begin(); it != config.end(); ++it) {
            config_whole_number(it.value(), 0);
            config_flag(it.value(), false);
        }
        FUZZ_CHECK(!serialize_config(config).isEmpty());
    }
    fuzz::empty_scratch();
    return 0;
}
