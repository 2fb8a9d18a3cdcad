// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The gzip unpacker of the page (index.html) where the browser has no DecompressionStream
// (Safari before 16.4, Chrome before 80, Firefox before 113): fflate's, bundled with the site
// when it is built (scripts/web/build) and loaded only by such a browser.
import { Gunzip } from "fflate";

// A stream that unpacks the gzip bytes written to it, as new DecompressionStream("gzip") does.
self.brvGunzip = () => {
  let gunzip;
  return new TransformStream({
    start(controller) {
      gunzip = new Gunzip((chunk) => controller.enqueue(chunk));
    },
    transform(chunk) {
      gunzip.push(chunk);
    },
    flush() {
      gunzip.push(new Uint8Array(0), true);
    },
  });
};
