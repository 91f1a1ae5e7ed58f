/*
 * Writes bodies with their attributes to a text file and reads them back, doing all file work
 * through the session's frustrum callbacks. Transmitting checks the request, gathers every body,
 * turns them into one text and only then opens the file. Receiving goes the other way: the whole
 * text is read and parsed, the attributes are checked, and then the bodies are made. Each step
 * returns an error code, and the first failure ends the call.
 */
#include "attributes.h"
#include "bodies.h"
#include "call.h"
#include "transmit_format.h"

#include <modeller/pk_part.h>

#include <cstring>
#include <string>

using pk::Session;

namespace pk {
namespace {

// The modeller's own part of the file header, which the frustrum writes.
constexpr std::string_view header_text = "SCH=OSTREL_PK_TRANSMIT_1;USFLD_SIZE=0;";
// The most asked of one read; a callback that reports more than this is treated as failed.
constexpr int read_chunk = 4096;
constexpr int write_chunk = 4096;

// What transmit and receive both ask of their key and options.
template <class Options> PK_ERROR_code_t check_request(const char* key, const Options* options) {
    // The null tests come before the length and the options are looked at. A key of exactly 4096
    // characters still passes.
    if (!key || !*key || std::strlen(key) > 4096 || !options)
        return PK_ERROR_bad_value;
    if (options->o_t_version < 1)
        return PK_ERROR_bad_option_version;
    return options->transmit_format == PK_transmit_format_text_c ? PK_ERROR_no_errors
                                                                 : PK_ERROR_unsupported_format;
}

PK_ERROR_code_t write_file(Session& s, const char* key, const std::string& text) {
    const auto& fru = s.frustrum;
    const int guise = PK_FRU_guise_transmit, format = PK_FRU_format_text;
    int stream = -1, ifail = PK_FRU_ok;
    fru.ffopwr(guise, format, key, static_cast<int>(std::strlen(key)), header_text.data(),
               static_cast<int>(header_text.size()), &stream, &ifail);
    // No stream was opened, so there is nothing to close.
    if (ifail != PK_FRU_ok)
        return PK_ERROR_cant_open_file;
    // Stops at the first failed write. A text of 10000 characters goes out as 4096, 4096 and 1808;
    // an empty one makes no write at all.
    for (size_t pos = 0; pos < text.size() && ifail == PK_FRU_ok; pos += write_chunk) {
        const size_t n = std::min<size_t>(write_chunk, text.size() - pos);
        fru.ffwrit(guise, stream, static_cast<int>(n), text.data() + pos, &ifail);
    }
    if (ifail != PK_FRU_ok) {
        // The abort's own status is kept apart, so the failed write is what gets reported.
        int ignored = PK_FRU_ok;
        fru.ffclos(guise, stream, PK_FRU_close_abort, &ignored); // leaves no half file behind
        return PK_ERROR_file_write_failed;
    }
    fru.ffclos(guise, stream, PK_FRU_close_normal, &ifail);
    // A failed close counts as a failed write even when every chunk was accepted.
    return ifail == PK_FRU_ok ? PK_ERROR_no_errors : PK_ERROR_file_write_failed;
}

// Appends to `text`, which may hold part of the file when an error is returned.
PK_ERROR_code_t read_file(Session& s, const char* key, std::string* text) {
    const auto& fru = s.frustrum;
    const int guise = PK_FRU_guise_transmit, format = PK_FRU_format_text;
    int stream = -1, ifail = PK_FRU_ok;
    fru.ffoprd(guise, format, key, static_cast<int>(std::strlen(key)), PK_FRU_header_skip, &stream, &ifail);
    if (ifail != PK_FRU_ok)
        return PK_ERROR_cant_open_file;
    std::vector<char> buffer(read_chunk + 1);
    PK_ERROR_code_t result = PK_ERROR_no_errors;
    for (;;) {
        int n = 0;
        fru.ffread(guise, stream, read_chunk, buffer.data(), &n, &ifail);
        if (ifail == PK_FRU_end_of_file)
            break;
        // The count comes from a callback, so its range is checked before it is used as a length
        // into the buffer.
        if (ifail != PK_FRU_ok || n < 0 || n > read_chunk) {
            result = PK_ERROR_file_read_failed;
            break;
        }
        text->append(buffer.data(), n);
    }
    // The stream is closed after a failed read too, and the close status doesn't change the
    // result.
    int ignored = PK_FRU_ok;
    fru.ffclos(guise, stream, PK_FRU_close_normal, &ignored);
    return result;
}

// Makes the received bodies and their attributes; nothing is made unless every attribute is known.
PK_ERROR_code_t add_received(Session& s, const std::vector<TransmitBody>& bodies,
                             std::vector<PK_PART_t>* parts) {
    // A loop of its own, because bodies already made are not taken back when a later one fails.
    for (const auto& body : bodies) {
        if (!body_attribs_fit(s, body.attribs))
            return PK_ERROR_transmit_file_corrupt;
    }
    for (const auto& body : bodies) {
        const PK_BODY_t body_tag = add_body(s, body.shape);
        apply_body_attribs(s, body_tag, body.attribs);
        parts->push_back(body_tag);
    }
    return PK_ERROR_no_errors;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_PART_transmit(int n_parts, const PK_PART_t* parts, const char* key,
                                 const PK_PART_transmit_o_t* options) {
    return pk::run("PK_PART_transmit", [&](Session& s) {
        // Zero parts is valid, even with a null array, and writes a file without bodies.
        if (n_parts < 0 || (n_parts > 0 && !parts))
            return PK_ERROR_bad_value;
        if (PK_ERROR_code_t error = pk::check_request(key, options))
            return error;
        std::vector<pk::TransmitBody> bodies;
        for (int i = 0; i < n_parts; ++i) {
            pk::BodyData* body = nullptr;
            // One tag that can't be fetched as a body ends the call before any file is opened.
            if (PK_ERROR_code_t error = s.entities.get(parts[i], body))
                return error;
            bodies.push_back({body->shape, pk::collect_body_attribs(s, parts[i])});
        }
        return pk::write_file(s, key, pk::write_transmit_text(bodies));
    });
}

PK_ERROR_code_t PK_PART_receive(const char* key, const PK_PART_receive_o_t* options, int* n_parts,
                                PK_PART_t** parts) {
    return pk::run("PK_PART_receive", [&](Session& s) {
        if (!n_parts || !parts)
            return PK_ERROR_bad_value;
        *n_parts = 0;
        *parts = nullptr;
        // The outputs were cleared first, so each early return from here on leaves a count of 0
        // and a null array.
        if (PK_ERROR_code_t error = pk::check_request(key, options))
            return error;
        // A version of 0 is accepted as well as the compatible one.
        if (options->receive_user_fields ||
            (options->receive_version != 0 && options->receive_version != PK_receive_version_compatible_c))
            return PK_ERROR_bad_value;
        std::string text;
        if (PK_ERROR_code_t error = pk::read_file(s, key, &text))
            return error;
        std::vector<pk::TransmitBody> bodies;
        if (PK_ERROR_code_t error = pk::read_transmit_text(text, &bodies))
            return error;
        std::vector<PK_PART_t> received;
        if (PK_ERROR_code_t error = pk::add_received(s, bodies, &received))
            return error;
        return pk::give_array(received, n_parts, parts);
    });
}
