#include "documents/CxfSpectra.h"

#include <algorithm>

// 32 MiB: more than the C library ever serves from its heap, so that a block
// let go goes back to the system at once.
static constexpr std::size_t kBlockValues = std::size_t(8) << 20;

SpectrumValues::Span SpectrumValues::finish()
{
    const Span span{_blocks.empty() ? 0 : uint32_t(_blocks.size() - 1), _used - _count, _count};
    _count = 0;
    return span;
}

void SpectrumValues::drop()
{
    _used -= _count;
    _count = 0;
}

// A spectrum is kept whole in one block: one that outgrows its block moves on.
void SpectrumValues::grow()
{
    const std::size_t capacity = std::max(kBlockValues, 2 * _count);
    Block block{std::make_unique_for_overwrite<float[]>(capacity), capacity};
    if (_count > 0)
        std::copy_n(_blocks.back().values.get() + (_used - _count), _count, block.values.get());
    _blocks.push_back(std::move(block));
    _used = _count;
}

void SpectrumValues::releaseBlocks(const std::vector<bool>& keep)
{
    for (std::size_t block = 0; block < _blocks.size() && block < keep.size(); ++block)
        if (!keep[block])
            _blocks[block].values.reset();
}

std::optional<uint16_t> CxfSpectra::gridOf(uint32_t startNm, uint32_t increment)
{
    const auto grid = std::make_pair(startNm, increment);
    const auto known = std::find(_grids.begin(), _grids.end(), grid);
    if (known != _grids.end())
        return uint16_t(known - _grids.begin());
    if (_grids.size() >= CxfSpectra::Entry::kNoGrid)
        return std::nullopt;
    _grids.push_back(grid);
    return uint16_t(_grids.size() - 1);
}

bool CxfSpectra::fitsEntry(const SpectrumValues::Span& span)
{
    return span.block < Entry::kNotHeld && span.offset <= UINT32_MAX && span.count <= UINT32_MAX;
}

uint32_t CxfSpectra::keep(const SpectrumValues::Span& span, uint32_t startNm, uint32_t increment)
{
    if (!_values || !fitsEntry(span) || span.count == 0 || _entries.size() >= kNone)
        return kNone;
    const auto grid = gridOf(startNm, increment);
    if (!grid)
        return kNone;
    _entries.push_back({uint16_t(span.block), *grid, uint32_t(span.offset), uint32_t(span.count)});
    return uint32_t(_entries.size() - 1);
}

uint32_t CxfSpectra::keep(const MeasuredSpectrum& spectrum)
{
    if (!_values)
        _values = std::make_shared<SpectrumValues>();
    for (const float value : spectrum.values)
        _values->add(value);
    return keep(_values->finish(), spectrum.startNm, spectrum.increment);
}

bool CxfSpectra::place(uint32_t index, uint32_t startNm, uint32_t increment)
{
    if (index >= _entries.size() || _entries[index].block >= Entry::kNotHeld || _entries[index].count == 0)
        return false;
    const auto grid = gridOf(startNm, increment);
    if (!grid)
        return false;
    _entries[index].grid = *grid;
    return true;
}

std::optional<MeasuredSpectrum> CxfSpectra::at(uint32_t index) const
{
    if (index >= _entries.size() || _entries[index].grid == Entry::kNoGrid)
        return std::nullopt;
    const Entry& entry = _entries[index];
    const auto values = _values->values({entry.block, entry.offset, entry.count});
    const auto [start, increment] = _grids[entry.grid];
    return MeasuredSpectrum{start, increment, {values.begin(), values.end()}};
}

void CxfSpectra::finish()
{
    if (!_values)
        return;
    std::vector<bool> used(_values->blockCount(), false);
    for (const Entry& entry : _entries)
        if (entry.grid != Entry::kNoGrid)
            used[entry.block] = true;
    _values->releaseBlocks(used);
}

// A spectrum's reflectance at a wavelength, linear between its samples.
static double reflectanceAt(const MeasuredSpectrum& spectrum, double nm)
{
    const double place = (nm - spectrum.startNm) / spectrum.increment;
    if (place <= 0)
        return spectrum.values.front();
    const auto below = std::size_t(place);
    if (below + 1 >= spectrum.values.size())
        return spectrum.values.back();
    const double fraction = place - double(below);
    return spectrum.values[below] * (1 - fraction) + spectrum.values[below + 1] * fraction;
}

void SpectrumMean::add(const MeasuredSpectrum& spectrum)
{
    if (spectrum.values.empty() || spectrum.increment == 0)
        return;
    if (_count == 0) {
        _startNm = spectrum.startNm;
        _increment = spectrum.increment;
        _sums.assign(spectrum.values.size(), 0.0);
    }
    const bool sameGrid = spectrum.startNm == _startNm && spectrum.increment == _increment;
    for (std::size_t i = 0; i < _sums.size(); ++i)
        _sums[i] += sameGrid && i < spectrum.values.size()
                        ? spectrum.values[i]
                        : reflectanceAt(spectrum, _startNm + double(i) * _increment);
    ++_count;
}

std::optional<MeasuredSpectrum> SpectrumMean::mean() const
{
    if (_count == 0)
        return std::nullopt;
    MeasuredSpectrum mean{_startNm, _increment, {}};
    mean.values.reserve(_sums.size());
    for (const double sum : _sums)
        mean.values.push_back(float(sum / double(_count)));
    return mean;
}
