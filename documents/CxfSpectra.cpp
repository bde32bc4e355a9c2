#include "documents/CxfSpectra.h"

#include <algorithm>

// 32 MiB: more than the C library ever serves from its heap, so that a block
// let go goes back to the system at once.
static constexpr std::size_t kBlockValues = std::size_t(8) << 20;

SpectrumValues::Span SpectrumValues::finish()
{
    const Span span{blocks_.empty() ? 0 : uint32_t(blocks_.size() - 1), used_ - count_, count_};
    count_ = 0;
    return span;
}

void SpectrumValues::drop()
{
    used_ -= count_;
    count_ = 0;
}

// A spectrum is kept whole in one block: one that outgrows its block moves on.
void SpectrumValues::grow()
{
    const std::size_t capacity = std::max(kBlockValues, 2 * count_);
    Block block{std::make_unique_for_overwrite<float[]>(capacity), capacity};
    if (count_ > 0)
        std::copy_n(blocks_.back().values.get() + (used_ - count_), count_, block.values.get());
    blocks_.push_back(std::move(block));
    used_ = count_;
}

void SpectrumValues::releaseBlocks(const std::vector<bool>& keep)
{
    for (std::size_t block = 0; block < blocks_.size() && block < keep.size(); ++block)
        if (!keep[block])
            blocks_[block].values.reset();
}

std::optional<uint16_t> CxfSpectra::gridOf(uint32_t startNm, uint32_t increment)
{
    const auto grid = std::make_pair(startNm, increment);
    const auto known = std::find(grids_.begin(), grids_.end(), grid);
    if (known != grids_.end())
        return uint16_t(known - grids_.begin());
    if (grids_.size() >= CxfSpectra::Entry::kNoGrid)
        return std::nullopt;
    grids_.push_back(grid);
    return uint16_t(grids_.size() - 1);
}

bool CxfSpectra::fitsEntry(const SpectrumValues::Span& span)
{
    return span.block < Entry::kNotHeld && span.offset <= UINT32_MAX && span.count <= UINT32_MAX;
}

uint32_t CxfSpectra::keep(const SpectrumValues::Span& span, uint32_t startNm, uint32_t increment)
{
    if (!values_ || !fitsEntry(span) || span.count == 0 || entries_.size() >= kNone)
        return kNone;
    const auto grid = gridOf(startNm, increment);
    if (!grid)
        return kNone;
    entries_.push_back({uint16_t(span.block), *grid, uint32_t(span.offset), uint32_t(span.count)});
    return uint32_t(entries_.size() - 1);
}

uint32_t CxfSpectra::keep(const MeasuredSpectrum& spectrum)
{
    if (!values_)
        values_ = std::make_shared<SpectrumValues>();
    for (const float value : spectrum.values)
        values_->add(value);
    return keep(values_->finish(), spectrum.startNm, spectrum.increment);
}

bool CxfSpectra::place(uint32_t index, uint32_t startNm, uint32_t increment)
{
    if (index >= entries_.size() || entries_[index].block >= Entry::kNotHeld || entries_[index].count == 0)
        return false;
    const auto grid = gridOf(startNm, increment);
    if (!grid)
        return false;
    entries_[index].grid = *grid;
    return true;
}

std::optional<MeasuredSpectrum> CxfSpectra::at(uint32_t index) const
{
    if (index >= entries_.size() || entries_[index].grid == Entry::kNoGrid)
        return std::nullopt;
    const Entry& entry = entries_[index];
    const auto values = values_->values({entry.block, entry.offset, entry.count});
    const auto [start, increment] = grids_[entry.grid];
    return MeasuredSpectrum{start, increment, {values.begin(), values.end()}};
}

void CxfSpectra::finish()
{
    if (!values_)
        return;
    std::vector<bool> used(values_->blockCount(), false);
    for (const Entry& entry : entries_)
        if (entry.grid != Entry::kNoGrid)
            used[entry.block] = true;
    values_->releaseBlocks(used);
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
    if (count_ == 0) {
        startNm_ = spectrum.startNm;
        increment_ = spectrum.increment;
        sums_.assign(spectrum.values.size(), 0.0);
    }
    const bool sameGrid = spectrum.startNm == startNm_ && spectrum.increment == increment_;
    for (std::size_t i = 0; i < sums_.size(); ++i)
        sums_[i] += sameGrid && i < spectrum.values.size()
                        ? spectrum.values[i]
                        : reflectanceAt(spectrum, startNm_ + double(i) * increment_);
    ++count_;
}

std::optional<MeasuredSpectrum> SpectrumMean::mean() const
{
    if (count_ == 0)
        return std::nullopt;
    MeasuredSpectrum mean{startNm_, increment_, {}};
    mean.values.reserve(sums_.size());
    for (const double sum : sums_)
        mean.values.push_back(float(sum / double(count_)));
    return mean;
}
