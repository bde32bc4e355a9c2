// The measured reflectance a document keeps for its patches, as 32-bit floats:
// a measurement file holds a million spectra, so they are kept in large blocks
// shared by every copy of the document, not one allocation each.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A reflectance (0–1) sampled every increment nanometres from startNm.
struct MeasuredSpectrum {
    uint32_t startNm = 0;
    uint32_t increment = 0;
    std::vector<float> values;

    uint32_t endNm() const { return values.empty() ? startNm : startNm + uint32_t(values.size() - 1) * increment; }
    bool operator==(const MeasuredSpectrum&) const = default;
};

// Floats in blocks of their own, written one spectrum after another. A reader
// adds a spectrum's values as it reads them, then finishes or drops it.
class SpectrumValues {
public:
    struct Span {
        uint32_t block = 0;
        std::size_t offset = 0;
        std::size_t count = 0;
    };

    void add(float value)
    {
        if (blocks_.empty() || used_ == blocks_.back().capacity)
            grow();
        blocks_.back().values[used_++] = value;
        ++count_;
    }

    // The values added since the last finish or drop.
    Span finish();
    void drop();

    std::span<const float> values(const Span& span) const
    {
        return {blocks_[span.block].values.get() + span.offset, span.count};
    }
    // For a reader that sets a finished spectrum's values in its own order.
    std::span<float> values(const Span& span) { return {blocks_[span.block].values.get() + span.offset, span.count}; }

    // Blocks for which keep is false are let go (their spans are read no more).
    void releaseBlocks(const std::vector<bool>& keep);
    std::size_t blockCount() const { return blocks_.size(); }

private:
    struct Block {
        std::unique_ptr<float[]> values;
        std::size_t capacity;
    };

    void grow();

    std::vector<Block> blocks_;
    std::size_t used_ = 0;  // of the last block
    std::size_t count_ = 0; // of the spectrum being added
};

// The spectra of a document's patches, found by the index a patch holds.
class CxfSpectra {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A spectrum's place among the values and its grid. A reader that lists
    // every spectrum it reads places those it keeps on their grids; the others
    // stay without one and are not found.
    struct Entry {
        static constexpr uint16_t kNotHeld = UINT16_MAX - 2; // blocks from here on: the reader's own marks
        static constexpr uint16_t kNoGrid = UINT16_MAX;
        uint16_t block = kNotHeld;
        uint16_t grid = kNoGrid;
        uint32_t offset = 0;
        uint32_t count = 0;
    };

    CxfSpectra() = default;
    explicit CxfSpectra(std::shared_ptr<SpectrumValues> values) : values_(std::move(values)) {}

    // A spectrum the values hold, as a patch's; kNone when it cannot be kept
    // (no values, or beyond what an index holds).
    uint32_t keep(const SpectrumValues::Span& span, uint32_t startNm, uint32_t increment);
    // A spectrum of the reader's own, copied in.
    uint32_t keep(const MeasuredSpectrum& spectrum);
    // A listed entry whose values are held, on its grid; false when it cannot be kept.
    bool place(uint32_t index, uint32_t startNm, uint32_t increment);

    std::optional<MeasuredSpectrum> at(uint32_t index) const;
    // Whether an entry can tell where these values lie (tens of thousands of blocks, 32-bit counts).
    static bool fitsEntry(const SpectrumValues::Span& span);

    // For a reader that lists its spectra here as it reads them.
    uint32_t list(const Entry& entry)
    {
        entries_.push_back(entry);
        return uint32_t(entries_.size() - 1);
    }
    Entry& listed(uint32_t index) { return entries_[index]; }
    std::size_t listedCount() const { return entries_.size(); }

    // Once every patch is read: blocks no kept spectrum lies in are let go.
    void finish();

private:
    std::optional<uint16_t> gridOf(uint32_t startNm, uint32_t increment);

    std::shared_ptr<SpectrumValues> values_;
    std::vector<Entry> entries_;
    std::vector<std::pair<uint32_t, uint32_t>> grids_; // start and increment, few per document
};

// The mean of spectra on the first one's grid; the others are read there by
// linear interpolation, held at their end values.
class SpectrumMean {
public:
    void add(const MeasuredSpectrum& spectrum);
    // None before a spectrum with values was added.
    std::optional<MeasuredSpectrum> mean() const;

private:
    uint32_t startNm_ = 0;
    uint32_t increment_ = 0;
    std::vector<double> sums_;
    std::size_t count_ = 0;
};
