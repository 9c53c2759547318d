// The sounds of the data package travel as Ogg Vorbis under their WAV
// names (web/CMakeLists.txt); while the page loads the package the
// browser's own decoder turns each back into a 16-bit WAV at its own rate,
// so that the program reads the same kind of file as on the desktop. A
// sound the browser cannot decode stays as it came, which the program's WAV
// reader then refuses like any broken sound, instead of the whole load
// stopping.
(function () {
    'use strict';
    Module.preloadPlugins = Module.preloadPlugins || [];
    Module.preloadPlugins.push({
        canHandle: function (name) {
            return /\.wav$/i.test(name);
        },
        handle: function (bytes, name, onload) {
            var format = oggVorbisFormat(bytes);
            if (!format) {
                onload(bytes);
                return;
            }
            // Decoded at the file's own rate, so that nothing is resampled.
            var context = new OfflineAudioContext(format.channels, 1, format.rate);
            var copy = bytes.slice().buffer;
            context.decodeAudioData(copy).then(function (decoded) {
                onload(waveOf(decoded));
            }, function (error) {
                console.warn('The browser cannot decode the sound ' + name + ': ' + error);
                onload(bytes);
            });
        }
    });

    // The channels and rate of an Ogg Vorbis stream, from the identification
    // header in its first page; null for anything else.
    function oggVorbisFormat(bytes) {
        var text = function (at, length) {
            return String.fromCharCode.apply(null, bytes.subarray(at, at + length));
        };
        if (bytes.length < 27 || text(0, 4) !== 'OggS') {
            return null;
        }
        var header = 27 + bytes[26];  // after the page's segment table
        if (bytes.length < header + 16 || bytes[header] !== 1 || text(header + 1, 6) !== 'vorbis') {
            return null;
        }
        var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        var channels = bytes[header + 11];
        var rate = view.getUint32(header + 12, true);
        return channels >= 1 && channels <= 2 && rate >= 8000 && rate <= 192000
                   ? {channels: channels, rate: rate}
                   : null;
    }

    // A 16-bit PCM WAV file of decoded audio, its channels interleaved.
    function waveOf(decoded) {
        var channels = decoded.numberOfChannels;
        var frames = decoded.length;
        var dataSize = frames * channels * 2;
        var wave = new Uint8Array(44 + dataSize);
        var view = new DataView(wave.buffer);
        var tag = function (at, value) {
            for (var i = 0; i < 4; ++i) {
                wave[at + i] = value.charCodeAt(i);
            }
        };
        tag(0, 'RIFF');
        view.setUint32(4, 36 + dataSize, true);
        tag(8, 'WAVE');
        tag(12, 'fmt ');
        view.setUint32(16, 16, true);
        view.setUint16(20, 1, true);  // PCM
        view.setUint16(22, channels, true);
        view.setUint32(24, decoded.sampleRate, true);
        view.setUint32(28, decoded.sampleRate * channels * 2, true);
        view.setUint16(32, channels * 2, true);
        view.setUint16(34, 16, true);
        tag(36, 'data');
        view.setUint32(40, dataSize, true);
        for (var channel = 0; channel < channels; ++channel) {
            var samples = decoded.getChannelData(channel);
            for (var frame = 0; frame < frames; ++frame) {
                // A lossy decoder may overshoot full scale a little.
                var value = Math.round(samples[frame] * 32768);
                value = Math.max(-32768, Math.min(32767, value));
                view.setInt16(44 + (frame * channels + channel) * 2, value, true);
            }
        }
        return wave;
    }
})();
