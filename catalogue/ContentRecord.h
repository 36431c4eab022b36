// The part every content record shares: its index id (its row in its table) and its five-digit global id.
// Records derive from it and add their own m-prefixed fields with read-only accessors.
#pragma once

namespace content {

class ContentRecord {
public:
    ContentRecord(int id, int gid) : mId(id), mGID(gid) {}

    // Row of the record in its table; lookups by id index the table directly.
    int Id() const { return mId; }
    // Global id; its leading digits name the table (see content::gid).
    int GID() const { return mGID; }

protected:
    int mId;
    int mGID;
};

}  // namespace content
