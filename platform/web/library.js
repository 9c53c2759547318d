// The web backend's helpers that run in the browser, linked in with
// --js-library and called from C++ (platform/web/xml.cpp, inflate.cpp).
mergeInto(LibraryManager.library, {
    // Parses XML text with the browser's DOMParser and answers the document
    // as records (see xml.cpp) in memory the caller frees, their size in
    // *size; on failure a single error record with the browser's words.
    brackenfold_parse_xml__deps: ['malloc'],
    brackenfold_parse_xml: function (text, length, maxDepth, size) {
        var encoder = new TextEncoder();
        var parts = [];
        var total = 0;
        function kind(value) {
            parts.push(new Uint8Array([value]));
            total += 1;
        }
        function string(value) {
            var bytes = encoder.encode(value);
            var count = new Uint8Array(4);
            new DataView(count.buffer).setUint32(0, bytes.length, true);
            parts.push(count, bytes);
            total += 4 + bytes.length;
        }
        function fail(message) {
            parts = [];
            total = 0;
            kind(0);
            string(message);
        }
        var source = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
        var document = new DOMParser().parseFromString(source, 'application/xml');
        // Browsers report an error as an element of their own namespace in
        // the document (Chromium: inside the root, the message in a div).
        var errors = Array.prototype.filter.call(document.getElementsByTagName('parsererror'),
                                                 function (element) { return element.namespaceURI; });
        if (errors.length > 0) {
            var where = errors[0].querySelector('div') || errors[0];
            fail(where.textContent.split('\n')[0].trim());
        } else {
            // An explicit stack: the depth of a document is not the page's to choose.
            var stack = [{node: document.documentElement, depth: 1}];
            while (stack.length > 0) {
                var item = stack.pop();
                if (item.close) {
                    kind(4);
                    continue;
                }
                var node = item.node;
                if (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.CDATA_SECTION_NODE) {
                    kind(3);
                    string(node.data);
                    continue;
                }
                if (item.depth > maxDepth) {
                    fail('elements are nested more than ' + maxDepth + ' deep');
                    break;
                }
                kind(1);
                string(node.tagName);
                for (var i = 0; i < node.attributes.length; ++i) {
                    kind(2);
                    string(node.attributes[i].name);
                    string(node.attributes[i].value);
                }
                stack.push({close: true});
                for (var j = node.childNodes.length - 1; j >= 0; --j) {
                    var child = node.childNodes[j];
                    if (child.nodeType === Node.ELEMENT_NODE || child.nodeType === Node.TEXT_NODE ||
                        child.nodeType === Node.CDATA_SECTION_NODE) {
                        stack.push({node: child, depth: item.depth + 1});
                    }
                }
            }
        }
        var records = _malloc(total);
        var at = records;
        parts.forEach(function (part) {
            HEAPU8.set(part, at);
            at += part.length;
        });
        HEAP32[size >> 2] = total;
        return records;
    },

    // Inflates zlib or gzip data into `out` until `limit` bytes are there or
    // the data ends, with fflate (bundled into the script from the npm
    // registry); answers how many bytes came out, -1 for damaged data, -2
    // when the build has no fflate.
    brackenfold_inflate: function (packed, size, gzip, out, limit) {
        if (typeof fflate === 'undefined') {
            return -2;
        }
        if (limit === 0) {
            return 0;
        }
        // fflate takes no data at all for an empty stream; zlib, as the
        // desktop reads it, for a damaged one.
        if (size === 0) {
            return -1;
        }
        var produced = 0;
        var ended = false;
        var full = {};
        var stream = gzip ? new fflate.Gunzip() : new fflate.Unzlib();
        stream.ondata = function (chunk, final) {
            var count = Math.min(chunk.length, limit - produced);
            HEAPU8.set(chunk.subarray(0, count), out + produced);
            produced += count;
            ended = final;
            // Nothing beyond the limit is made.
            if (produced >= limit) {
                throw full;
            }
        };
        try {
            stream.push(HEAPU8.slice(packed, packed + size), true);
        } catch (error) {
            return error === full ? produced : -1;
        }
        // Data that stops before its stream's end is damaged, as zlib says.
        return ended ? produced : -1;
    }
});
