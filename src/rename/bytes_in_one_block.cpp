#include "rename/bytes_in_one_block.h"

#include <algorithm>
#include <cstring>

namespace quillon {

BytesInOneBlock::BytesInOneBlock(qsizetype room)
    : block_(std::max<qsizetype>(room, 0), Qt::Uninitialized) {
    // Taken while nothing shares the block: once shared, asking for its
    // bytes to write would copy it.
    free_ = block_.data();
    end_ = free_ + block_.size();
}

QByteArray BytesInOneBlock::Add(QByteArrayView bytes) {
    if (bytes.isEmpty() || end_ - free_ < bytes.size() + 1) return bytes.toByteArray();
    char* at = free_;
    std::memcpy(at, bytes.data(), static_cast<std::size_t>(bytes.size()));
    at[bytes.size()] = '\0';
    free_ += bytes.size() + 1;
    QByteArray::DataPointer& shared = block_.data_ptr();
    shared.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(shared.d_ptr(), at, bytes.size()));
}

}  // namespace quillon
