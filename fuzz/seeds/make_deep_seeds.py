#!/usr/bin/env python3
"""Writes deep-nesting seeds for the two fuzz targets into <out>/type_name_decoder and
<out>/sse_frame_parser: nesting at the parse limit, just beyond it, and a hundred thousand
levels deep, as arrays, objects and both mixed, bare and inside the records the decoder names.

    fuzz/seeds/make_deep_seeds.py build/fuzz/seeds
    build/fuzz/fuzz/fuzz_type_name_decoder build/fuzz/corpus/decoder build/fuzz/seeds/type_name_decoder
"""
import pathlib
import sys

LIMIT = 256

# Indices into the decoder target's list of type names (its first byte picks one).
TYPE_API_RESPONSE_VOID = 7
TYPE_API_RESPONSE_MAP = 8
TYPE_LIST_LINK = 9
TYPE_LIST_LIST_INT = 12
TYPE_MAP_PAGEABLE = 11


def arrays(levels):
    return "[" * levels + "1" + "]" * levels


def objects(levels):
    return '{"a":' * levels + "1" + "}" * levels


def mixed(levels):
    half = levels // 2
    return '[{"a":' * half + "1" + "}]" * half


def documents():
    for levels in (LIMIT - 1, LIMIT, LIMIT + 1, 100_000):
        yield f"arrays_{levels}", arrays(levels)
        yield f"objects_{levels}", objects(levels)
        yield f"mixed_{levels}", mixed(levels)
    # Brackets a scan must not count: inside strings, behind escaped quotes and backslashes.
    yield "string_brackets", '["' + "[" * 300 + '"]'
    yield "escaped_quote", '["\\"' + "[" * 300 + '"]'
    yield "escaped_backslash", '["\\\\"' + "[" * 300 + "]" * 301


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "seeds")
    decoder = out / "type_name_decoder"
    frames = out / "sse_frame_parser"
    decoder.mkdir(parents=True, exist_ok=True)
    frames.mkdir(parents=True, exist_ok=True)
    for name, text in documents():
        body = text.encode()
        # As a bare value, as an envelope's any-value field, as a map of any values, as list items.
        (decoder / f"{name}_list").write_bytes(bytes([TYPE_LIST_LIST_INT]) + body)
        (decoder / f"{name}_pageable_map").write_bytes(bytes([TYPE_MAP_PAGEABLE]) + b'{"k":' + body + b"}")
        (decoder / f"{name}_void").write_bytes(bytes([TYPE_API_RESPONSE_VOID]) + b'{"success":true,"data":' + body + b"}")
        (decoder / f"{name}_map").write_bytes(bytes([TYPE_API_RESPONSE_MAP]) + b'{"data":{"k":' + body + b"}}")
        (decoder / f"{name}_links").write_bytes(bytes([TYPE_LIST_LINK]) + b'[{"href":' + body + b"}]")
        # A deep frame followed by an ordinary one, in chunks the first byte picks.
        frame = b"event: DEEP_EVENT\ndata: {\"items\":" + body + b"}\n\nevent: NEXT\ndata: {\"n\":2}\n\n"
        (frames / name).write_bytes(b"\x07" + frame)


if __name__ == "__main__":
    main()
