/*
 * Turns a CGATS text file into samples in one pass, line by line. The BEGIN and END keywords
 * switch between collecting column names and reading rows, and each row is then looked up by those
 * names, so the format block has to precede the data. A file that cannot be opened yields no lines
 * and so an empty result.
 */
#include "CgatsTestReader.h"

#include <fstream>
#include <sstream>

namespace CgatsTest {

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

int indexOf(const std::vector<std::string>& fields, const std::string& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name)
            return int(i);
    return -1;
}

}

std::vector<Sample> readSamples(const std::string& path, const std::string& devicePrefix)
{
    std::ifstream file(path);
    std::vector<std::string> fields;
    std::vector<Sample> samples;
    bool inFormat = false, inData = false;
    for (std::string line; std::getline(file, line);) {
        const std::vector<std::string> parts = words(line);
        if (parts.empty())
            continue;
        if (parts[0] == "BEGIN_DATA_FORMAT") { inFormat = true; continue; }
        if (parts[0] == "END_DATA_FORMAT") { inFormat = false; continue; }
        if (parts[0] == "BEGIN_DATA") { inData = true; continue; }
        if (parts[0] == "END_DATA") { inData = false; continue; }
        if (inFormat) {
            // Appended rather than assigned, because the column names may be spread over several
            // lines.
            fields.insert(fields.end(), parts.begin(), parts.end());
            continue;
        }
        // Skips header lines outside the data block and rows whose word count differs from the
        // column count; the lookups by column index below depend on that match.
        if (!inData || parts.size() != fields.size())
            continue;
        Sample sample;
        const int id = indexOf(fields, "SAMPLE_ID");
        // Without an id column, samples are numbered from 1 by their position among those kept.
        sample.id = id >= 0 ? std::stoi(parts[size_t(id)]) : int(samples.size()) + 1;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].rfind(devicePrefix, 0) == 0)
                sample.device.push_back(std::stod(parts[i]));
        const char* labNames[] = {"LAB_L", "LAB_A", "LAB_B"};
        for (int k = 0; k < 3; ++k) {
            const int index = indexOf(fields, labNames[k]);
            // A missing L*a*b* column makes the whole file unusable, so no partial list is
            // returned.
            if (index < 0)
                return {};
            sample.lab[k] = std::stod(parts[size_t(index)]);
        }
        samples.push_back(sample);
    }
    return samples;
}

std::string fogra39Path()
{
    return "/usr/share/color/icc/FOGRA39L.ti3";
}

}
